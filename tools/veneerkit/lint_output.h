// Lint findings as every command prints them, in text and in JSON.
#pragma once

#include <string>
#include <vector>

#include "console_output.h"
#include "theme_lint.h"

namespace veneerkit::tool {

// "file:line: message [kind]", the line left out where the finding concerns the whole file.
std::string LintFindingLine(const LintFinding& finding);
Json LintFindingsJson(const std::vector<LintFinding>& findings);

}  // namespace veneerkit::tool
