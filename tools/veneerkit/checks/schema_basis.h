// What lint checks a theme's names and kinds against: the host's schema when one is found, else
// what the other installed themes set (as "schema --from" infers it), else nothing.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "checks/theme_schema.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

// A theme is compared with at most this many others, the first in the skins folder: as many as
// show an author's typos, at a cost in proportion to the themes linted.
inline constexpr std::size_t kMostReferenceThemes = 16;

class SchemaBasis {
public:
    // Names and kinds go unchecked.
    SchemaBasis() = default;
    // The host's schema, and its file as the user names it.
    SchemaBasis(const ThemeSchema& shipped, std::u16string shownFile);
    // Each theme against what the other themes of the skins folder set, listed when first asked.
    static SchemaBasis OtherInstalledThemes();

    // What theme is checked against; nothing when there is nothing to check against. The schema
    // lives as long as the basis.
    const ThemeSchema* For(const ThemeFolder& theme);
    // The host's schema file, when that is the basis.
    const std::optional<std::u16string>& file() const { return shownFile_; }
    // What the themes asked about so far were checked against, in a sentence for the author:
    // the file, the other themes, or that names went unchecked and how to get the host's schema.
    std::string Describe() const;

private:
    const ThemeSchema* shipped_ = nullptr;
    std::optional<std::u16string> shownFile_;
    bool fromOtherThemes_ = false;
    std::optional<std::vector<ThemeFolder>> installed_;
    std::map<std::u16string, ThemeSchema> inferred_;  // by theme folder
    std::size_t fewestReferences_ = SIZE_MAX;
    std::size_t mostReferences_ = 0;
};

}  // namespace veneerkit::tool
