// lint --fix: the fixes of a lint's findings made to the skin files' bytes, each file saved whole
// in one replace, or shown as a unified diff.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "checks/lint_rules.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

// One skin file as the fixes leave it.
struct FixedFile {
    std::u16string file;  // as findings name it, relative to the skins folder
    std::u16string path;  // where it is
    std::string before;   // the bytes on disk
    std::string after;
    std::vector<std::string> fixed;  // each fix made, "line 3: close the header with \"]\""
    // Each line the edits changed, by its number in before, with its new text.
    std::vector<std::pair<std::size_t, std::u16string>> changedLines = {};
};

struct FixPlan {
    std::vector<FixedFile> files;
    // Fixes not made, and why: the file changed, an edit runs over another, a span the file
    // does not have, a line the file's encoding cannot be written back the same.
    std::vector<std::string> skipped;
    // Fixes of files that another fix saves in a new encoding, or whose text is fixed before it
    // gets a new encoding: a lint after these changes finds them again.
    std::size_t waiting = 0;
};

// What the findings' fixes make of their files, in the themes' folders. Only a finding with a
// single fix is fixed: where lint offers several (a name near two others), the author chooses.
FixPlan PlanFixes(const std::vector<ThemeFolder>& themes, const std::vector<LintFinding>& findings);

// Saves each file atomically; the files that could not be saved, with why.
std::vector<std::string> SaveFixedFiles(const FixPlan& plan);

// The plan as a unified diff of the files' text, to apply with "patch -p1" in the skins folder;
// a change of encoding, which no diff of the text shows, as a line starting with "#".
std::string UnifiedDiff(const FixPlan& plan);

}  // namespace veneerkit::tool
