// Findings an author has looked at and keeps: a comment "; veneerkit-lint: allow RULE" (several
// rules parted by spaces or commas) on the line above silences those rules on that line.
#pragma once

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "checks/lint_rules.h"
#include "ini/profile_document.h"

namespace veneerkit::tool {

// The rules allowed at each line, from the file's comments.
using LintAllowances = std::map<std::size_t, std::set<std::string>>;

LintAllowances ReadAllowances(const ProfileDocument& document);

// Removes the findings from index first on that the allowances of their file silence; gives how
// many it removed.
std::size_t RemoveAllowed(std::vector<LintFinding>& findings, std::size_t first,
                          const std::map<std::u16string, LintAllowances>& byFile);

}  // namespace veneerkit::tool
