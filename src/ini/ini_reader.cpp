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

}  // namespace

IniEntry ReadEntry(std::u16string_view line) {
    // The line ends at a NUL; its first "=" splits it as the parse does.
    line = line.substr(0, line.find(u'\0'));
    const std::size_t equals = line.find(u'=');
    if (equals == std::u16string_view::npos) return ReadEntry(line, std::nullopt);
    return ReadEntry(line.substr(0, equals), line.substr(equals + 1));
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
