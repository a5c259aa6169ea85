// A theme's files against the host's schema: what the host never reads, and what it needs and
// does not get.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checks/lint_rules.h"
#include "checks/root_cause.h"
#include "checks/skin_file.h"
#include "checks/theme_schema.h"
#include "ini/profile_document.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

// Sections and keys of the sub-folder's skin file (named file in findings, read as a document)
// that no module of the host reads, each with the closest known name.
void CheckNamesAgainstSchema(const ThemeSchema& schema, std::u16string_view subFolder,
                             const std::u16string& file, const SkinFile& read,
                             std::vector<LintFinding>& findings);

// Module folders no module of the host is or that it asks for in another case, modules of the
// host the theme has no skin file for, and the required keys a module does not get from the
// theme (with the common file's help), with what the host gets instead. A finding that a
// structural mistake causes (a key set under an unclosed header, a folder a typo away) goes to
// caused, with that mistake.
// The edited files are read in place of their own.
void CheckModulesAgainstSchema(const ThemeSchema& schema, const ThemeFolder& theme,
                               std::vector<LintFinding>& findings,
                               std::vector<CausedFinding>& caused,
                               const EditedSkinFiles* edited = nullptr);

}  // namespace veneerkit::tool
