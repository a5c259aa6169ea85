/*
 * Parses a profile text into sections and compacts their entries inside the buffer that held the
 * decoded text. The constructor runs ScanProfileLines, whose callbacks reach the Add methods
 * through LineSink. Those methods share entriesEnd_, the write position, and collecting_, which
 * tells whether lines belong to a section that lookups can reach. Once the scan is over,
 * FindSection yields a section and FindValue, Entries or EntriesOf reads its range. Places,
 * comments and ignored lines are kept only when recording was asked for.
 */
#include "ini/profile_document.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"

namespace veneerkit {

std::u16string_view TrimBlanks(std::u16string_view text) {
    return profile_lines::TrimStart(profile_lines::TrimEnd(text));
}

struct ProfileDocument::LineSink {
    ProfileDocument& document;

    bool Finished() const { return false; }
    void Header(std::u16string_view name, const ProfileLinePlace& place) {
        document.AddHeader(name, place);
    }
    void Line(std::u16string_view key, std::optional<std::u16string_view> value,
              const ProfileLinePlace& place) {
        document.AddLine(key, value, place);
    }
    void Comment(std::u16string_view text, const ProfileLinePlace& place) {
        document.AddComment(place.line, text);
    }
    void Ignored(IgnoredLineReason reason, const ProfileLinePlace& place) {
        document.AddIgnoredLine(place, reason);
    }
};

// The count passed on is that of the raw bytes, not of the decoded units.
ProfileDocument::ProfileDocument(std::string_view bytes, ProfilePlaces places)
    : ProfileDocument(DecodeProfileText(bytes), bytes.size(), places) {}

ProfileDocument::ProfileDocument(ProfileText text, std::uint64_t byteCount, ProfilePlaces places)
    : byteCount_(byteCount), recordingPlaces_(places == ProfilePlaces::recorded) {
    encoding_ = text.encoding;
    entries_ = std::move(text.text);
    // Taken before the NUL is appended, so the scan does not see that extra unit.
    const std::size_t size = entries_.size();
    // Room for the NUL of a last line that ends without a line break.
    entries_.push_back(u'\0');
    // Lines before the first header need a section to go to, so any file with bytes starts with an
    // unnamed one.
    if (byteCount > 0) AddHeader(u"", ProfileLinePlace());
    LineSink sink{*this};
    // The scan reads views of entries_ while the sink writes into it, so the buffer must not be
    // reallocated until the scan returns.
    ScanProfileLines(std::u16string_view(entries_.data(), size), sink);
    // Drops the leftover source text behind the last compacted entry.
    entries_.resize(entriesEnd_);
}

std::u16string_view ProfileDocument::SectionName(std::size_t index) const {
    const Section& section = sections_[index];
    return std::u16string_view(sectionNames_).substr(section.nameBegin, section.nameLength);
}

void ProfileDocument::AddHeader(std::u16string_view name, const ProfileLinePlace& place) {
    const std::size_t nameBegin = sectionNames_.size();
    if (!name.empty()) {
        // Stored even for a repeated name, because an unreached section refers to its own
        // spelling.
        sectionNames_ += name;
        sectionNames_ += u'\0';
    }
    // The new section is not in sections_ yet, so the index one past the end is answered with the
    // new name itself.
    const std::size_t reached = reached_.Reach(
        name, [&](std::size_t i) { return i < sections_.size() ? SectionName(i) : name; });
    // An earlier index means the name was already taken: when "[a]" appears twice, the first keeps
    // its entries and the lines under the second are passed over.
    collecting_ = reached == sections_.size();
    if (!collecting_) {
        if (recordingPlaces_)
            unreachedSections_.push_back(
                UnreachedSection{place.line, place.column, reached, nameBegin, name.size()});
        return;
    }
    Section section;
    section.nameBegin = nameBegin;
    section.nameLength = name.size();
    // The range starts empty at the write position, and AddLine moves only its end, so one
    // section's entries always lie together.
    section.entriesBegin = section.entriesEnd = entriesEnd_;
    section.line = place.line;
    section.column = place.column;
    section.placesBegin = section.placesEnd = places_.size();
    sections_.push_back(section);
}

void ProfileDocument::AddComment(std::size_t line, std::u16string_view text) {
    if (!recordingPlaces_) return;
    text = TrimBlanks(text);
    // Offsets are kept instead of views, since commentText_ may be reallocated as it grows. The
    // place is recorded before the text is appended, while the size is still the text's beginning.
    comments_.push_back(CommentPlace{line, commentText_.size(), text.size()});
    commentText_ += text;
}

std::vector<ProfileDocument::Comment> ProfileDocument::Comments() const {
    std::vector<Comment> comments;
    comments.reserve(comments_.size());
    for (const CommentPlace& place : comments_)
        comments.push_back(Comment{
            place.line, std::u16string_view(commentText_).substr(place.begin, place.length)});
    return comments;
}

void ProfileDocument::AddIgnoredLine(const ProfileLinePlace& place, IgnoredReason reason) {
    // While collecting_ is true the last section is the current one, so the index cannot wrap
    // below zero.
    if (collecting_ && recordingPlaces_)
        ignoredLines_.push_back(
            IgnoredLine{place.line, place.column, reason, sections_.size() - 1});
}

void ProfileDocument::AddLine(std::u16string_view key, std::optional<std::u16string_view> value,
                              const ProfileLinePlace& place) {
    if (!collecting_) return;
    Section& section = sections_.back();
    if (key.empty() && !value) {
        // Such a line stores no entry. Only the position of the first one is kept, because
        // FindValue ends its search for an empty key there.
        if (section.hiddenLineAt == SIZE_MAX) section.hiddenLineAt = entriesEnd_;
        return;
    }
    // The entry overwrites the text it comes from, never ahead of what is still to be read: it is
    // at most the line and the NUL that takes the place of its line break.
    char16_t* const entry = entries_.data() + entriesEnd_;
    // The key moves before the value, from front to back, so nothing unread is overwritten. For
    // "a=12" the length is 1 after the key, 4 after the value and 5 with the NUL.
    std::char_traits<char16_t>::move(entry, key.data(), key.size());
    std::size_t length = key.size();
    if (value) {
        entry[length++] = u'=';
        std::char_traits<char16_t>::move(entry + length, value->data(), value->size());
        length += value->size();
    }
    entry[length++] = u'\0';
    entriesEnd_ += length;
    ++entryCount_;
    section.entriesEnd = entriesEnd_;
    if (!recordingPlaces_) return;
    // One place for each stored entry, in the same order, which lets EntriesOf pair the two
    // without an index.
    places_.push_back(EntryPlace{place.line, place.column, place.valueColumn});
    section.placesEnd = places_.size();
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::u16string_view name) const {
    // A skin load asks for the sections in file order: trying the one after the last found skips
    // the index, whose every probe misses the cache in a large file. No two reachable sections
    // share a name, so a match is the answer.
    const std::size_t next = nextSection_;
    // After the last section was found, next equals the section count, hence the bound. The
    // remembered position is only a shortcut: a wrong guess falls through to the index.
    if (next < sections_.size() && EqualsIgnoringAsciiCase(SectionName(next), name)) {
        nextSection_ = next + 1;
        return &sections_[next];
    }
    const std::size_t found = reached_.Find(name, [this](std::size_t i) { return SectionName(i); });
    // A failed search leaves nextSection_ alone, so one missing name does not spoil the run in
    // file order.
    if (found == sections_.size()) return nullptr;
    nextSection_ = found + 1;
    return &sections_[found];
}

std::u16string_view ProfileDocument::Entries(const Section& section) const {
    return std::u16string_view(entries_).substr(section.entriesBegin,
                                                section.entriesEnd - section.entriesBegin);
}

std::optional<std::u16string_view> ProfileDocument::FindValue(const Section& section,
                                                              std::u16string_view key) const {
    const std::u16string_view entries(entries_);
    std::size_t position = section.entriesBegin;
    while (position < section.entriesEnd) {
        if (key.empty() && position >= section.hiddenLineAt) return std::nullopt;
        // Every entry ends with a NUL inside its section's range, so this search always succeeds.
        const std::size_t end = entries.find(u'\0', position);
        const std::u16string_view entry = entries.substr(position, end - position);
        position = end + 1;
        // A key never holds "=": the first one of its line ended it.
        const std::size_t equals = entry.find(u'=');
        if (!EqualsIgnoringAsciiCase(entry.substr(0, equals), key)) continue;
        // The first entry with the key decides: a bare "a" followed by "a=1" gives no value for
        // "a".
        if (equals == std::u16string_view::npos) return std::nullopt;
        return entry.substr(equals + 1);
    }
    return std::nullopt;
}

std::vector<ProfileDocument::Entry> ProfileDocument::EntriesOf(const Section& section) const {
    std::vector<Entry> entries;
    if (!recordingPlaces_) return entries;
    entries.reserve(section.placesEnd - section.placesBegin);
    const std::u16string_view lines = Entries(section);
    std::size_t position = 0;
    // Places and NUL-ended texts are walked in step, so each place must have exactly one entry in
    // the range.
    for (std::size_t place = section.placesBegin; place < section.placesEnd; ++place) {
        const std::size_t end = lines.find(u'\0', position);
        const std::u16string_view line = lines.substr(position, end - position);
        position = end + 1;
        const std::size_t equals = line.find(u'=');
        Entry entry;
        entry.text = line;
        entry.key = line.substr(0, equals);
        // A bare line leaves value unset, while "a=" gives a value that is present but empty.
        if (equals != std::u16string_view::npos) entry.value = line.substr(equals + 1);
        entry.line = places_[place].line;
        entry.keyColumn = places_[place].keyColumn;
        entry.valueColumn = places_[place].valueColumn;
        entries.push_back(entry);
    }
    return entries;
}

std::u16string_view ProfileDocument::NameOf(const UnreachedSection& section) const {
    return std::u16string_view(sectionNames_).substr(section.nameBegin, section.nameLength);
}

}  // namespace veneerkit
