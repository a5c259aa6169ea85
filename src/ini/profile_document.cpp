#include "ini/profile_document.h"

#include <algorithm>
#include <string>

#include "platform/platform.h"

namespace veneerkit {

namespace {

bool IsBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\v' || unit == u'\f';
}

char16_t FoldAscii(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

// Each part of a line ends at its first NUL, as a C string would.
std::u16string_view CutAtNul(std::u16string_view text) {
    return text.substr(0, text.find(u'\0'));
}

std::u16string_view TrimBlanksEnd(std::u16string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsBlank(text[end - 1])) --end;
    return text.substr(0, end);
}

std::u16string_view TrimBlanksStart(std::u16string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsBlank(text[begin])) ++begin;
    return text.substr(begin);
}

std::size_t FoldedHash(std::u16string_view text) {
    std::uint64_t hash = 14695981039346656037ull ^ platform::HashSeed();
    for (const char16_t unit : text) hash = (hash ^ FoldAscii(unit)) * 1099511628211ull;
    // Seeded (see HashSeed) and mixed, so that the slot bits depend on every bit of the state and
    // not on the low bits alone.
    hash ^= hash >> 32;
    hash *= 0xBF58476D1CE4E5B9u;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

}  // namespace

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

std::u16string_view TrimBlanks(std::u16string_view text) {
    return TrimBlanksStart(TrimBlanksEnd(text));
}

ProfileDocument::ProfileDocument(std::string_view bytes, ProfilePlaces places)
    : byteCount_(bytes.size()), recordingPlaces_(places == ProfilePlaces::recorded) {
    ProfileText decoded = DecodeProfileText(bytes);
    encoding_ = decoded.encoding;
    entries_ = std::move(decoded.text);
    const std::size_t size = entries_.size();
    // Room for the NUL of a last line that ends without a line break.
    entries_.push_back(u'\0');
    if (!bytes.empty()) AddHeader(u"", LinePlace());
    Parse(std::u16string_view(entries_.data(), size));
    entries_.resize(entriesEnd_);
}

void ProfileDocument::Parse(std::u16string_view text) {
    const std::size_t size = text.size();
    std::size_t position = 0;
    for (std::size_t lineNumber = 1; position < size; ++lineNumber) {
        // One pass finds the line's end, its first "=" and whether it holds a NUL, which few lines
        // do.
        const std::size_t lineStart = position;
        std::size_t lineEnd = position;
        std::size_t equals = std::u16string_view::npos;
        bool hasNul = false;
        for (; lineEnd < size; ++lineEnd) {
            const char16_t unit = text[lineEnd];
            if (unit <= u'\r') {
                if (unit == u'\r' || unit == u'\n') break;
                hasNul |= unit == u'\0';
            } else if (unit == u'=' && equals == std::u16string_view::npos) {
                equals = lineEnd;
            }
        }
        const std::u16string_view line = TrimBlanks(text.substr(position, lineEnd - position));
        // The LF of a CR LF would only end an empty line, which the rules skip anyway.
        position = lineEnd + 1;
        if (lineEnd + 1 < size && text[lineEnd] == u'\r' && text[lineEnd + 1] == u'\n') ++position;
        const auto cut = [hasNul](std::u16string_view part) {
            return hasNul ? CutAtNul(part) : part;
        };
        const auto column = [&](std::u16string_view part) {
            return static_cast<std::size_t>(part.data() - text.data()) - lineStart + 1;
        };
        if (line.empty()) continue;
        if (line.front() == u';') {
            AddComment(lineNumber, line.substr(1));
            continue;
        }
        const LinePlace linePlace{lineNumber, column(line)};
        if (line.front() == u'[') {
            const std::size_t close = line.rfind(u']');
            if (close != std::u16string_view::npos) {
                AddHeader(cut(TrimBlanks(line.substr(1, close - 1))), linePlace);
                continue;
            }
            AddIgnoredLine(linePlace, IgnoredReason::unclosedHeader);
        } else if (equals == std::u16string_view::npos) {
            AddIgnoredLine(linePlace, IgnoredReason::noEquals);
        }
        if (equals == std::u16string_view::npos) {
            AddLine(cut(line), std::nullopt, EntryPlace{lineNumber, linePlace.column, 0});
        } else {
            // Blanks are all the trim takes, so the line still holds the "=".
            equals -= static_cast<std::size_t>(line.data() - text.data());
            const std::u16string_view value = TrimBlanksStart(line.substr(equals + 1));
            AddLine(cut(TrimBlanksEnd(line.substr(0, equals))), cut(value),
                    EntryPlace{lineNumber, linePlace.column, column(value)});
        }
    }
}

std::u16string_view ProfileDocument::SectionName(std::size_t index) const {
    const Section& section = sections_[index];
    return std::u16string_view(sectionNames_).substr(section.nameBegin, section.nameLength);
}

ProfileDocument::IndexSlot* ProfileDocument::SlotFor(std::u16string_view name, std::size_t hash) {
    const std::size_t mask = sectionIndex_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        IndexSlot& entry = sectionIndex_[slot];
        if (entry.section == 0) return &entry;
        if (entry.hash == hash && EqualsIgnoringAsciiCase(SectionName(entry.section - 1), name))
            return &entry;
    }
}

void ProfileDocument::AddHeader(std::u16string_view name, LinePlace place) {
    const std::size_t nameBegin = sectionNames_.size();
    if (!name.empty()) {
        sectionNames_ += name;
        sectionNames_ += u'\0';
    }
    if (sectionIndex_.size() < 2 * (sections_.size() + 1)) {
        sectionIndex_.assign(std::max<std::size_t>(64, 2 * sectionIndex_.size()), IndexSlot());
        const std::size_t mask = sectionIndex_.size() - 1;
        for (std::size_t index = 0; index < sections_.size(); ++index) {
            std::size_t slot = sections_[index].hash & mask;
            while (sectionIndex_[slot].section != 0) slot = (slot + 1) & mask;
            sectionIndex_[slot] = IndexSlot{sections_[index].hash, index + 1};
        }
    }
    const std::size_t hash = FoldedHash(name);
    IndexSlot* slot = SlotFor(name, hash);
    collecting_ = slot->section == 0;
    if (!collecting_) {
        if (recordingPlaces_)
            unreachedSections_.push_back(UnreachedSection{
                place.line, place.column, slot->section - 1, nameBegin, name.size()});
        return;
    }
    *slot = IndexSlot{hash, sections_.size() + 1};
    Section section;
    section.nameBegin = nameBegin;
    section.nameLength = name.size();
    section.hash = hash;
    section.entriesBegin = section.entriesEnd = entriesEnd_;
    section.line = place.line;
    section.column = place.column;
    section.placesBegin = section.placesEnd = places_.size();
    sections_.push_back(section);
}

void ProfileDocument::AddComment(std::size_t line, std::u16string_view text) {
    if (!recordingPlaces_) return;
    text = TrimBlanks(text);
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

void ProfileDocument::AddIgnoredLine(LinePlace place, IgnoredReason reason) {
    if (collecting_ && recordingPlaces_)
        ignoredLines_.push_back(
            IgnoredLine{place.line, place.column, reason, sections_.size() - 1});
}

void ProfileDocument::AddLine(std::u16string_view key, std::optional<std::u16string_view> value,
                              const EntryPlace& place) {
    if (!collecting_) return;
    Section& section = sections_.back();
    if (key.empty() && !value) {
        if (section.hiddenLineAt == SIZE_MAX) section.hiddenLineAt = entriesEnd_;
        return;
    }
    // The entry overwrites the text it comes from, never ahead of what is still to be read: it is
    // at most the line and the NUL that takes the place of its line break.
    char16_t* const entry = entries_.data() + entriesEnd_;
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
    places_.push_back(place);
    section.placesEnd = places_.size();
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::u16string_view name) const {
    // A skin load asks for the sections in file order: trying the one after the last found skips
    // the index, whose every probe misses the cache in a large file. No two reachable sections
    // share a name, so a match is the answer.
    const std::size_t next = nextSection_;
    if (next < sections_.size() && EqualsIgnoringAsciiCase(SectionName(next), name)) {
        nextSection_ = next + 1;
        return &sections_[next];
    }
    if (sectionIndex_.empty()) return nullptr;
    const std::size_t hash = FoldedHash(name);
    const std::size_t mask = sectionIndex_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const IndexSlot& entry = sectionIndex_[slot];
        if (entry.section == 0) return nullptr;
        if (entry.hash == hash && EqualsIgnoringAsciiCase(SectionName(entry.section - 1), name)) {
            nextSection_ = entry.section;
            return &sections_[entry.section - 1];
        }
    }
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
        const std::size_t end = entries.find(u'\0', position);
        const std::u16string_view entry = entries.substr(position, end - position);
        position = end + 1;
        // A key never holds "=": the first one of its line ended it.
        const std::size_t equals = entry.find(u'=');
        if (!EqualsIgnoringAsciiCase(entry.substr(0, equals), key)) continue;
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
    for (std::size_t place = section.placesBegin; place < section.placesEnd; ++place) {
        const std::size_t end = lines.find(u'\0', position);
        const std::u16string_view line = lines.substr(position, end - position);
        position = end + 1;
        const std::size_t equals = line.find(u'=');
        Entry entry;
        entry.text = line;
        entry.key = line.substr(0, equals);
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
