// The rules on a skins folder's sub-folders and the names in them: which ones the catalogue
// lists as themes and why it skips the rest, and names that differ only in case from what the
// library opens (POSIX tells them apart, Windows does not).
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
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

// How the names on disk spell the file values of a theme, each folder listed once however many
// values name it, and each value worked out once however many keys give it.
class DiskSpelling {
public:
    // A value (relative to folder, parts split by "\\" or "/") as the names on disk spell it,
    // when a part differs from its file or folder only in case: Windows opens it, the POSIX
    // library does not. Nothing when every part is spelt as on disk, or one is not there.
    std::optional<std::u16string> Of(const std::u16string& folder, std::u16string_view value);

private:
    struct Listing {
        std::set<std::u16string> names;
        std::map<std::u16string, std::u16string> byFolded;  // the first entry of each folded name
    };
    const Listing& ListingOf(const std::u16string& folder);
    std::optional<std::u16string> Spell(const std::u16string& folder, std::u16string_view value);

    std::map<std::u16string, Listing> listings_;
    // By folder, then by value.
    std::map<std::u16string, std::unordered_map<std::u16string, std::optional<std::u16string>>>
        answers_;
};

// A finding for every sub-folder of the skins folder: a note naming the theme the catalogue
// lists it as, or a warning saying why the catalogue skips it. Returns the folders to check as
// themes: those with a common folder, whatever its case.
std::vector<ThemeFolder> ListSkinsFolder(std::vector<LintFinding>& findings);

}  // namespace veneerkit::tool
