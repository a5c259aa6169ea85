// The faults lint finds in a theme's skin files, each with its file and line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

struct LintFinding {
    std::u16string file;   // relative to the skins folder
    std::size_t line = 0;  // 0 when the finding concerns the whole file
    std::string kind;
    std::string message;
};

struct LintReport {
    std::size_t files = 0;  // skin files read
    std::vector<LintFinding> findings;
};

// Adds the theme's findings to report, in the order the files were read.
void LintTheme(const ThemeFolder& theme, LintReport& report);
// By file, then line; findings on the same line keep their order.
void SortFindings(std::vector<LintFinding>& findings);
// The name lint gives the skin file of a theme's sub-folder.
std::u16string LintFileName(const ThemeFolder& theme, std::u16string_view subFolder);

}  // namespace veneerkit::tool
