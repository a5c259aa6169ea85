// Everything the library knows for one module, and for the process-wide theme context.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "tables/skin_table.h"

namespace veneerkit {

using ThemeFolderMap = std::map<std::u16string, std::u16string, std::less<>>;

struct SkinContext {
    SkinContext() = default;
    SkinContext(const SkinContext&) = delete;
    SkinContext& operator=(const SkinContext&) = delete;

    std::u16string moduleName;
    std::u16string themeName;
    std::u16string storedThemeName;
    std::u16string optionResult;
    std::u16string sectionKeysResult;
    std::u16string fileResult;
    std::u16string themeListResult;
    std::u16string themePathResult;
    SkinTable commonSkin;         // the common skin file's, with its keys by name alone
    SkinTable moduleSkin;         // the module's own skin file's
    ThemeFolderMap themeFolders;  // theme display name to the theme's folder
};

}  // namespace veneerkit
