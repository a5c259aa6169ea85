/*
 * Parses profile text in one pass and then answers lookups by section and key. The constructor
 * splits the text into lines and hands them to AddHeader and AddLine, which append to shared flat
 * strings and tables. Sections and lines refer to those strings by offset, so the strings may move
 * as they grow. Sections are found through a hash table and keys by a scan of their section's
 * lines; in both the first match wins.
 */
#include "profile_document.h"

#include <algorithm>

namespace veneerkit::platform {

namespace {

bool IsBlank(char16_t unit) { return unit == u' ' || unit == u'\t' || unit == u'\v' || unit == u'\f'; }

char16_t FoldAscii(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

// Each part of a line ends at its first NUL, as a C string would.
std::u16string_view CutAtNul(std::u16string_view text) { return text.substr(0, text.find(u'\0')); }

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

// Folds each unit before mixing it in, so that names equal under EqualsIgnoringAsciiCase hash
// alike; the section lookup relies on this.
std::size_t FoldedHash(std::u16string_view text) {
    std::size_t hash = 14695981039346656037ull;
    for (const char16_t unit : text) hash = (hash ^ FoldAscii(unit)) * 1099511628211ull;
    return hash;
}

}  // namespace

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

std::u16string_view TrimBlanks(std::u16string_view text) { return TrimBlanksStart(TrimBlanksEnd(text)); }

ProfileDocument::ProfileDocument(std::u16string_view text, bool emptyFile) {
    // An entry is no longer than its line, and its NUL takes the place of the line break, so at
    // most the NUL of an unterminated last line goes beyond this.
    entries_.reserve(text.size());
    // Added first, so that a later "[]" counts as a repeat of it and the lines below that header
    // are dropped.
    if (!emptyFile) AddHeader(u"");
    const std::size_t size = text.size();
    std::size_t position = 0;
    while (position < size) {
        // One pass finds the line's end and whether it holds a NUL, which few lines do.
        std::size_t lineEnd = position;
        bool hasNul = false;
        for (; lineEnd < size; ++lineEnd) {
            const char16_t unit = text[lineEnd];
            // NUL and both line breaks lie at or below this bound, so ordinary text costs one
            // comparison a unit.
            if (unit <= u'\r') {
                if (unit == u'\r' || unit == u'\n') break;
                hasNul |= unit == u'\0';
            }
        }
        const std::u16string_view line = TrimBlanks(text.substr(position, lineEnd - position));
        // Steps over one unit only; the LF of a CR LF pair then ends an empty line, which is
        // skipped below.
        position = lineEnd + 1;
        // Applied after the split, so a NUL in the key leaves the value alone: "a\0b=c" gives key
        // "a" and value "c".
        const auto cut = [hasNul](std::u16string_view part) { return hasNul ? CutAtNul(part) : part; };
        if (line.empty() || line.front() == u';') continue;
        if (line.front() == u'[') {
            // The last bracket closes the name, so "[a]b]" names "a]b". Without one the line is
            // treated like any other.
            const std::size_t close = line.rfind(u']');
            if (close != std::u16string_view::npos) {
                AddHeader(cut(TrimBlanks(line.substr(1, close - 1))));
                continue;
            }
        }
        const std::size_t equals = line.find(u'=');
        if (equals == std::u16string_view::npos) {
            AddLine(cut(line), std::nullopt);
        } else {
            // Splits at the first "=", so "a = b=c" gives "a" and "b=c". An empty value still
            // counts as a value, unlike a line with no "=".
            AddLine(cut(TrimBlanksEnd(line.substr(0, equals))), cut(TrimBlanksStart(line.substr(equals + 1))));
        }
    }
}

std::u16string_view ProfileDocument::SectionName(std::size_t index) const {
    const Section& section = sections_[index];
    return std::u16string_view(sectionNames_).substr(section.nameBegin, section.nameLength);
}

// The free slot where name belongs, or null when a section of that name is indexed already. The
// mask needs a power of two as table size, and the probe ends only because AddHeader keeps slots
// free.
std::size_t* ProfileDocument::IndexSlot(std::u16string_view name, std::size_t hash) {
    const std::size_t mask = sectionIndex_.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::size_t entry = sectionIndex_[slot];
        if (entry == 0) return &sectionIndex_[slot];
        if (sections_[entry - 1].hash == hash && EqualsIgnoringAsciiCase(SectionName(entry - 1), name))
            return nullptr;
    }
}

void ProfileDocument::AddHeader(std::u16string_view name) {
    const std::size_t nameBegin = sectionNames_.size();
    // Listed before the check for duplicates, so a repeated header appears here again although it
    // gets no section.
    if (!name.empty()) {
        sectionNames_ += name;
        sectionNames_ += u'\0';
    }
    // Grows before the insert to stay at most half full: with 32 sections in 64 slots, 64 < 66
    // makes it 256. A new mask moves the slots, so every section is placed again from its stored
    // hash.
    if (sectionIndex_.size() < 2 * (sections_.size() + 1)) {
        sectionIndex_.assign(std::max<std::size_t>(64, 4 * sectionIndex_.size()), 0);
        const std::size_t mask = sectionIndex_.size() - 1;
        for (std::size_t index = 0; index < sections_.size(); ++index) {
            std::size_t slot = sections_[index].hash & mask;
            while (sectionIndex_[slot] != 0) slot = (slot + 1) & mask;
            sectionIndex_[slot] = index + 1;
        }
    }
    const std::size_t hash = FoldedHash(name);
    std::size_t* slot = IndexSlot(name, hash);
    // A repeated name turns collecting off, and lines are dropped until a header with a new name.
    collecting_ = slot != nullptr;
    if (slot == nullptr) return;
    *slot = sections_.size() + 1;
    Section section;
    section.nameBegin = nameBegin;
    section.nameLength = name.size();
    section.hash = hash;
    section.entriesBegin = section.entriesEnd = entries_.size();
    section.firstLine = lines_.size();
    sections_.push_back(section);
}

void ProfileDocument::AddLine(std::u16string_view key, std::optional<std::u16string_view> value) {
    if (!collecting_) return;
    // Taken before the key is appended, so keyBegin is where the key will start.
    Line line{entries_.size(), key.size(), value ? value->size() : 0, value.has_value()};
    // A line cut to nothing by a NUL is not delivered, yet it still hides later lines of no key.
    if (key.empty() && !value) {
        lines_.push_back(line);
        ++sections_.back().lineCount;
        return;
    }
    entries_ += key;
    if (value) {
        entries_ += u'=';
        entries_ += *value;
    }
    entries_ += u'\0';
    lines_.push_back(line);
    // Only the newest section collects, which keeps its entries and lines contiguous.
    Section& section = sections_.back();
    section.entriesEnd = entries_.size();
    ++section.lineCount;
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::u16string_view name) const {
    // With no section there is no table, and the mask would wrap round.
    if (sectionIndex_.empty()) return nullptr;
    const std::size_t hash = FoldedHash(name);
    const std::size_t mask = sectionIndex_.size() - 1;
    // Must probe in the same order as IndexSlot, or sections placed there would be missed.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::size_t entry = sectionIndex_[slot];
        if (entry == 0) return nullptr;
        if (sections_[entry - 1].hash == hash && EqualsIgnoringAsciiCase(SectionName(entry - 1), name))
            return &sections_[entry - 1];
    }
}

// The view points into entries_, so it must not outlive the document.
std::u16string_view ProfileDocument::Entries(const Section& section) const {
    return std::u16string_view(entries_).substr(section.entriesBegin, section.entriesEnd - section.entriesBegin);
}

std::optional<std::u16string_view> ProfileDocument::FindValue(const Section& section,
                                                              std::u16string_view key) const {
    const std::u16string_view entries(entries_);
    for (std::size_t i = section.firstLine; i < section.firstLine + section.lineCount; ++i) {
        const Line& line = lines_[i];
        if (!EqualsIgnoringAsciiCase(entries.substr(line.keyBegin, line.keyLength), key)) continue;
        // The first match decides: "k" followed by "k=1" finds nothing.
        if (!line.hasValue) return std::nullopt;
        // The 1 skips the "=": a key of length 2 at 5 has its value at 8.
        return entries.substr(line.keyBegin + line.keyLength + 1, line.valueLength);
    }
    return std::nullopt;
}

}  // namespace veneerkit::platform
