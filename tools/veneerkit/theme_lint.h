// The checks of the tool's lint command over one theme folder, apart from how they are printed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace veneerkit::tool {

struct LintFinding {
    std::u16string file;   // relative to the skins folder
    std::size_t line = 0;  // 0 when the finding concerns the whole file
    std::string kind;
    std::string message;
};

// Checks the common skin file and every module's skin file of the theme in themeFolder (no
// trailing separator), which is the sub-folder `name` of the skins folder; adds what it finds to
// findings and returns the number of skin files read.
std::size_t LintTheme(const std::u16string& themeFolder, const std::u16string& name,
                      std::vector<LintFinding>& findings);

}  // namespace veneerkit::tool
