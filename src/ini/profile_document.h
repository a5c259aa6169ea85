// One private-profile file, parsed once: what the three profile reads deliver, and where each part
// of it stands in the text, for the tools that tell a theme's author what the host will read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ini/profile_lines.h"
#include "ini/profile_text.h"
#include "ini/reached_sections.h"

namespace veneerkit {

// Whether a parse keeps where each entry stands and which lines and sections no read reaches:
// a tool's reading needs them, a host's load does not pay for them.
enum class ProfilePlaces { skipped, recorded };

class ProfileDocument {
public:
    struct Section;

    // The file's bytes, decoded as DecodeProfileText says. Lines before the first header form an
    // unnamed section, present whenever the file is not empty (a file of just a byte order mark
    // included). The entries are built in the decoded text's own storage, so a large file needs
    // no second copy.
    explicit ProfileDocument(std::string_view bytes, ProfilePlaces places = ProfilePlaces::skipped);
    // The same over text decoded already, from a file of byteCount bytes; empty text for an
    // empty file.
    ProfileDocument(ProfileText text, std::uint64_t byteCount,
                    ProfilePlaces places = ProfilePlaces::skipped);

    ProfileEncoding encoding() const { return encoding_; }
    std::uint64_t byteCount() const { return byteCount_; }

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
    // How many lines those sections deliver, all together.
    std::size_t EntryCount() const { return entryCount_; }
    const Section& SectionAt(std::size_t index) const { return sections_[index]; }
    std::u16string_view SectionName(std::size_t index) const;

    // Value of the first line of the section whose key matches ignoring ASCII case; nothing when
    // that line has no "=" (its whole text is taken as the key).
    std::optional<std::u16string_view> FindValue(const Section& section,
                                                 std::u16string_view key) const;

    // The rest needs ProfilePlaces::recorded (without, entries have no place and the lists are
    // empty). Places are 1-based lines and columns of the decoded text (UTF-16 units, after any
    // byte order mark). CR, LF and CR LF each end a line.
    struct Entry {
        std::u16string_view text;  // "key=value", or the bare text, as the section read delivers it
        std::u16string_view key;
        std::optional<std::u16string_view> value;  // nothing when the line has no "="
        std::size_t line = 0;
        std::size_t keyColumn = 0;
        std::size_t valueColumn = 0;  // just after the "=" when the value is empty; 0 without one
    };
    // The section's delivered lines in file order, with their places.
    std::vector<Entry> EntriesOf(const Section& section) const;

    // A header whose name an earlier section has (ignoring ASCII case): a read by that name never
    // reaches it, nor the lines under it.
    struct UnreachedSection {
        std::size_t line = 0;
        std::size_t column = 0;          // of its "["
        std::size_t reachedSection = 0;  // the index of the section that reads of its name reach
        std::size_t nameBegin = 0;       // in SectionNames
        std::size_t nameLength = 0;
    };
    const std::vector<UnreachedSection>& unreachedSections() const { return unreachedSections_; }
    std::u16string_view NameOf(const UnreachedSection& section) const;

    // A line of a reachable section that holds no key and value as a theme means them: a line
    // without "=" is delivered as bare text, its whole text taken for a key of no value; a "["
    // without a closing "]" starts no section, so the line and those after it stay in the section
    // above.
    using IgnoredReason = IgnoredLineReason;
    struct IgnoredLine {
        std::size_t line = 0;
        std::size_t column = 0;
        IgnoredReason reason = IgnoredReason::noEquals;
        std::size_t section = 0;  // the index of the section the line stays in
    };
    const std::vector<IgnoredLine>& ignoredLines() const { return ignoredLines_; }

    // The lines that start with ";", anywhere in the file.
    struct Comment {
        std::size_t line = 0;
        std::u16string_view text;  // after the ";", trimmed of blanks
    };
    std::vector<Comment> Comments() const;

    struct Section {
        std::size_t nameBegin =
            0;  // in the text of SectionNames, or the name "" when nameLength is 0
        std::size_t nameLength = 0;
        std::size_t entriesBegin = 0;
        std::size_t entriesEnd = 0;
        // Where the first line cut to nothing by a NUL would have had its entry, or SIZE_MAX: such
        // a line is not delivered, yet it still hides later lines of no key.
        std::size_t hiddenLineAt = SIZE_MAX;
        std::size_t line = 0;         // of the header; 0 for the lines before the first header
        std::size_t column = 0;       // of the header's "["
        std::size_t placesBegin = 0;  // the places of its entries, one each
        std::size_t placesEnd = 0;
    };

private:
    struct LineSink;
    struct EntryPlace {
        std::size_t line = 0;
        std::size_t keyColumn = 0;
        std::size_t valueColumn = 0;
    };
    void AddHeader(std::u16string_view name, const ProfileLinePlace& place);
    void AddLine(std::u16string_view key, std::optional<std::u16string_view> value,
                 const ProfileLinePlace& place);
    void AddIgnoredLine(const ProfileLinePlace& place, IgnoredReason reason);
    void AddComment(std::size_t line, std::u16string_view text);

    ProfileEncoding encoding_ = ProfileEncoding::ansiCodePage;
    std::uint64_t byteCount_ = 0;
    std::u16string sectionNames_;
    std::u16string entries_;      // the file's text, overwritten by the entries as the parse goes
    std::size_t entriesEnd_ = 0;  // where the parse puts the next entry
    std::size_t entryCount_ = 0;
    std::vector<Section> sections_;
    std::vector<EntryPlace> places_;
    std::vector<UnreachedSection> unreachedSections_;
    std::vector<IgnoredLine> ignoredLines_;
    struct CommentPlace {
        std::size_t line = 0;
        std::size_t begin = 0;  // in commentText_
        std::size_t length = 0;
    };
    std::u16string commentText_;
    std::vector<CommentPlace> comments_;
    ReachedSections reached_;
    bool recordingPlaces_ = false;
    bool collecting_ = false;  // whether lines belong to a reachable section
    // Only a guess, checked at each use.
    mutable std::size_t nextSection_ = 0;
};

}  // namespace veneerkit
