#include "profile_document.h"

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

}  // namespace

std::u16string FoldAsciiCase(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& unit : folded) unit = FoldAscii(unit);
    return folded;
}

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

std::u16string_view TrimBlanks(std::u16string_view text) { return TrimBlanksStart(TrimBlanksEnd(text)); }

ProfileDocument::ProfileDocument(std::u16string_view text, bool emptyFile) {
    entries_.reserve(text.size());
    if (!emptyFile) AddHeader(u"");
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t lineEnd = text.find_first_of(u"\r\n", position);
        const std::u16string_view line =
            TrimBlanks(text.substr(position, lineEnd == std::u16string_view::npos ? std::u16string_view::npos
                                                                                   : lineEnd - position));
        position = lineEnd == std::u16string_view::npos ? text.size() : lineEnd + 1;
        if (line.empty() || line.front() == u';') continue;
        if (line.front() == u'[') {
            const std::size_t close = line.rfind(u']');
            if (close != std::u16string_view::npos) {
                AddHeader(CutAtNul(TrimBlanks(line.substr(1, close - 1))));
                continue;
            }
        }
        const std::size_t equals = line.find(u'=');
        if (equals == std::u16string_view::npos) {
            AddLine(CutAtNul(line), std::nullopt);
        } else {
            AddLine(CutAtNul(TrimBlanksEnd(line.substr(0, equals))),
                    CutAtNul(TrimBlanksStart(line.substr(equals + 1))));
        }
    }
}

void ProfileDocument::AddHeader(std::u16string_view name) {
    if (!name.empty()) {
        sectionNames_ += name;
        sectionNames_ += u'\0';
    }
    const bool first = sectionIndex_.try_emplace(FoldAsciiCase(name), sections_.size()).second;
    collecting_ = first;
    if (first) {
        Section section;
        section.entriesBegin = section.entriesEnd = entries_.size();
        section.firstLine = lines_.size();
        sections_.push_back(section);
    }
}

void ProfileDocument::AddLine(std::u16string_view key, std::optional<std::u16string_view> value) {
    if (!collecting_) return;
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
    Section& section = sections_.back();
    section.entriesEnd = entries_.size();
    ++section.lineCount;
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::u16string_view name) const {
    const auto found = sectionIndex_.find(FoldAsciiCase(name));
    return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

std::u16string_view ProfileDocument::Entries(const Section& section) const {
    return std::u16string_view(entries_).substr(section.entriesBegin, section.entriesEnd - section.entriesBegin);
}

std::optional<std::u16string_view> ProfileDocument::FindValue(const Section& section,
                                                              std::u16string_view key) const {
    const std::u16string_view entries(entries_);
    for (std::size_t i = section.firstLine; i < section.firstLine + section.lineCount; ++i) {
        const Line& line = lines_[i];
        if (!EqualsIgnoringAsciiCase(entries.substr(line.keyBegin, line.keyLength), key)) continue;
        if (!line.hasValue) return std::nullopt;
        return entries.substr(line.keyBegin + line.keyLength + 1, line.valueLength);
    }
    return std::nullopt;
}

}  // namespace veneerkit::platform
