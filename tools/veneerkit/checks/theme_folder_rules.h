// The rules on a skins folder's sub-folders and the names in them: which ones the catalogue
// lists as themes and why it skips the rest, and names that differ only in case from what the
// library opens (POSIX tells them apart, Windows does not).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/file_findings.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

// The entry of folder named name, else one whose name differs from it only in the case of "A" to
// "Z"; nothing when there is neither.
std::optional<std::u16string> FindNameIgnoringCase(const std::u16string& folder,
                                                   std::u16string_view name);

// The entry of folder that the library opens as name (the name itself, or on Windows one that
// differs only in case), with a name-case-differs finding on it (lintFolder and its name, as
// lint names files) when it differs in case; nothing when there is neither.
std::optional<std::u16string> CheckNameCase(const std::u16string& folder, std::u16string_view name,
                                            const std::u16string& lintFolder,
                                            std::vector<LintFinding>& findings);

// A finding for every sub-folder of the skins folder: a note naming the theme the catalogue
// lists it as, or a warning saying why the catalogue skips it. Returns the folders to check as
// themes: those with a common folder, whatever its case.
std::vector<ThemeFolder> ListSkinsFolder(std::vector<LintFinding>& findings);

}  // namespace veneerkit::tool
