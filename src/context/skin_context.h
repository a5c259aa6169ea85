// Everything the library knows for one module, and for the process-wide theme context.
#pragma once

#include <functional>
#include <map>
#include <memory_resource>
#include <string>
#include <string_view>

#include "context/skin_arena.h"

namespace veneerkit {

// The ordinal comparison of 16-bit code units, over any text that views as UTF-16.
struct OrdinalLess {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const noexcept { return a < b; }
};

// The skin maps draw from their file's arena.
using SkinString = std::pmr::u16string;
using StringMap = std::pmr::map<SkinString, SkinString, OrdinalLess>;
using SectionMap = std::pmr::map<SkinString, StringMap, OrdinalLess>;
using ThemeFolderMap = std::map<std::u16string, std::u16string, std::less<>>;

struct SkinContext {
    SkinContext() = default;
    ~SkinContext();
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
    // Declared before the maps that draw from them, so that they outlive them.
    SkinArena commonArena;       // flatKeys and commonSections
    SkinArena moduleArena;       // moduleSections
    StringMap flatKeys{&commonArena};         // common skin keys of all sections, lower-cased; first value wins
    SectionMap commonSections{&commonArena};  // lower-cased section to (lower-cased key to value)
    SectionMap moduleSections{&moduleArena};  // same shape, from the module's own skin file
    ThemeFolderMap themeFolders;              // theme display name to the theme's folder
};

}  // namespace veneerkit
