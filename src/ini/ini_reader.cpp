#include "ini/ini_reader.h"

#include <cstdint>

#include "ini/profile_file.h"
#include "ini/profile_string.h"

namespace veneerkit {

namespace {

constexpr std::uint32_t kValueCapacity = 260;

constexpr auto kIsEntryBlank = [](char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n';
};
constexpr auto kIsSpace = [](char16_t unit) { return unit == u' '; };

template <typename IsTrimmed>
std::u16string_view Trimmed(std::u16string_view text, IsTrimmed isTrimmed) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isTrimmed(text[begin])) ++begin;
    while (end > begin && isTrimmed(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// Reads the line that starts at begin, up to its NUL or the end, into entry: the first "=" splits
// key from value (a later "=" belongs to the value), and a ";" drops the rest of the line. Where
// the next line starts.
std::size_t ReadEntryAt(std::u16string_view lines, std::size_t begin, IniEntry& entry) {
    std::size_t equals = std::u16string_view::npos;
    std::size_t end = begin;
    for (; end < lines.size(); ++end) {
        // Letters and most of a line's text lie above all three: one comparison for them.
        const char16_t unit = lines[end];
        if (unit > u'=') continue;
        if (unit == u'\0' || unit == u';') break;
        if (unit == u'=' && equals == std::u16string_view::npos) equals = end;
    }
    std::size_t next = end;
    while (next < lines.size() && lines[next] != u'\0') ++next;
    const std::u16string_view line = lines.substr(begin, end - begin);
    const std::u16string_view key =
        equals == std::u16string_view::npos ? line : line.substr(0, equals - begin);
    const std::u16string_view value = equals == std::u16string_view::npos
                                          ? std::u16string_view()
                                          : line.substr(equals - begin + 1);
    entry = IniEntry(Trimmed(key, kIsEntryBlank), Trimmed(value, kIsEntryBlank));
    return next + 1;
}

}  // namespace

IniEntry ReadEntry(std::u16string_view line) {
    IniEntry entry;
    ReadEntryAt(line, 0, entry);
    return entry;
}

IniEntry ReadEntry(std::u16string_view key, std::optional<std::u16string_view> value) {
    // Delivered as "key=value": a ";" in the key ends the line there; the key holds no "=".
    const std::size_t semicolon = key.find(u';');
    if (semicolon != std::u16string_view::npos || !value)
        return IniEntry(Trimmed(key.substr(0, semicolon), kIsEntryBlank), std::u16string_view());
    return IniEntry(Trimmed(key, kIsEntryBlank),
                    Trimmed(value->substr(0, value->find(u';')), kIsEntryBlank));
}

void IniReader::ReadFile(const std::u16string& path) {
    // The old content goes first, so that two large files are never held at once.
    file_.reset();
    hasFile_ = false;
    filePath_ = path;
    file_ = ReadProfileFile(path);
    hasFile_ = true;
}

const ProfileDocument* IniReader::DocumentOf(const std::u16string& path) {
    if (!hasFile_ || filePath_ != path) ReadFile(path);
    return file_.get();
}

const std::u16string& IniReader::ReadValue(const std::u16string& key, const std::u16string& section,
                                           const std::u16string& path) {
    return ReadValue(key, section, DocumentOf(path));
}

const std::u16string& IniReader::ReadValue(const std::u16string& key, const std::u16string& section,
                                           const ProfileDocument* file) {
    lastValue_.clear();
    const auto found = file != nullptr ? FindProfileString(*file, section, key) : std::nullopt;
    // What a buffer of kValueCapacity units would hold; a value holds no NUL.
    std::u16string_view text = DeliverValue(found.value_or(u""), kValueCapacity).text;
    text = text.substr(0, text.find(u';'));
    lastValue_.assign(Trimmed(text, kIsSpace));
    return lastValue_;
}

}  // namespace veneerkit
