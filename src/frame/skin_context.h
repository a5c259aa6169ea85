// Everything the library knows for one module, and for the process-wide theme context.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace veneerkit {

// Ordered by the ordinal comparison of 16-bit code units; transparent, so lookups can use views.
using StringMap = std::map<std::u16string, std::u16string, std::less<>>;
using SectionMap = std::map<std::u16string, StringMap, std::less<>>;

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
    StringMap flatKeys;          // common skin keys of all sections, lower-cased; first value wins
    SectionMap commonSections;   // lower-cased section to (lower-cased key to value)
    SectionMap moduleSections;   // same shape, from the module's own skin file
    StringMap themeFolders;      // theme display name to the theme's folder
};

}  // namespace veneerkit
