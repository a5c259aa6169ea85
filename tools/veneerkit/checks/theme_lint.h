// The faults lint finds in a theme's folders and skin files, each with its file, line and column.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "checks/lint_rules.h"
#include "checks/theme_schema.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

struct LintReport {
    std::size_t files = 0;  // skin files read
    std::vector<LintFinding> findings;
    std::size_t allowed = 0;  // findings left out by a "; veneerkit-lint: allow RULE" comment
};

// Adds the theme's findings to report, in the order the files were read; with a schema, its
// checks too.
void LintTheme(const ThemeFolder& theme, LintReport& report, const ThemeSchema* schema = nullptr);
// By file, line and column; findings at the same place keep their order.
void SortFindings(std::vector<LintFinding>& findings);
// The name lint gives the skin file of a theme's sub-folder.
std::u16string LintFileName(const ThemeFolder& theme, std::u16string_view subFolder);

}  // namespace veneerkit::tool
