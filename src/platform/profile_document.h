// One private-profile file, parsed once into what the three profile reads deliver.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veneerkit::platform {

class ProfileDocument {
public:
    struct Section;

    // Lines before the first header form an unnamed section, present whenever the file is not empty
    // (a file of just a byte order mark included). The entries are built in the decoded text's own
    // storage, so a large file needs no second copy.
    ProfileDocument(std::u16string decoded, bool emptyFile);

    // Every non-empty section name in file order, each followed by a NUL; duplicates included.
    std::u16string_view SectionNames() const { return sectionNames_; }

    // The first section whose name matches ignoring ASCII case; later ones of that name are
    // unreachable.
    const Section* FindSection(std::u16string_view name) const;

    // The section's lines as "key=value" or bare text, each followed by a NUL.
    std::u16string_view Entries(const Section& section) const;

    // The sections that a read by name reaches, in file order: each name once, the unnamed one of
    // the lines before the first header included.
    std::size_t SectionCount() const { return sections_.size(); }
    const Section& SectionAt(std::size_t index) const { return sections_[index]; }
    std::u16string_view SectionName(std::size_t index) const;

    // Value of the first line of the section whose key matches ignoring ASCII case; nothing when
    // that line has no "=" (its whole text is taken as the key).
    std::optional<std::u16string_view> FindValue(const Section& section,
                                                 std::u16string_view key) const;

    struct Section {
        std::size_t nameBegin =
            0;  // in the text of SectionNames, or the name "" when nameLength is 0
        std::size_t nameLength = 0;
        std::size_t hash = 0;
        std::size_t entriesBegin = 0;
        std::size_t entriesEnd = 0;
        // Where the first line cut to nothing by a NUL would have had its entry, or SIZE_MAX: such
        // a line is not delivered, yet it still hides later lines of no key.
        std::size_t hiddenLineAt = SIZE_MAX;
    };

private:
    void AddHeader(std::u16string_view name);
    struct IndexSlot {
        std::size_t hash = 0;
        std::size_t section = 0;  // index + 1, or 0 when free
    };
    IndexSlot* FreeSlotFor(std::u16string_view name, std::size_t hash);
    void AddLine(std::u16string_view key, std::optional<std::u16string_view> value);

    std::u16string sectionNames_;
    std::u16string entries_;      // the file's text, overwritten by the entries as the parse goes
    std::size_t entriesEnd_ = 0;  // where the parse puts the next entry
    std::vector<Section> sections_;
    // Open addressing over the reachable sections by their name's ASCII-folded hash, kept at most
    // half full. A slot holds the hash too, so that a probe that misses reads no section.
    std::vector<IndexSlot> sectionIndex_;
    bool collecting_ = false;  // whether lines belong to a reachable section
    // Only a guess, checked at each use.
    mutable std::size_t nextSection_ = 0;
};

// The profile functions fold the case of ASCII letters only.
bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

// The blanks that the profile functions trim: space, tab, vertical tab and form feed.
std::u16string_view TrimBlanks(std::u16string_view text);

}  // namespace veneerkit::platform
