/*
 * Turns the bytes of a skin file into sections, entries and comments with their places. The bytes
 * are decoded to UTF-16, cut into lines, and each line is tested in turn for blank, comment and
 * header; what is left is an entry. Entries go to the section pushed last, so the list starts with
 * a nameless one for the lines above any header.
 */
#include "checks/skin_file_scan.h"

#include <string_view>

#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// What the profile functions trim around names and values.
constexpr std::u16string_view kBlanks = u" \t\v\f";
// Those, and what the library trims off the entries the profile functions deliver.
constexpr std::u16string_view kEntryBlanks = u" \t\v\f\r\n";

// The result points into text, so it must not outlive the buffer behind it.
std::u16string_view Trimmed(std::u16string_view text, std::u16string_view set) {
    const auto first = text.find_first_not_of(set);
    if (first == std::u16string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(set) - first + 1);
}

// The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in big-endian. An odd last byte is
// dropped.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string text;
    text.reserve(bytes.size() / 2);
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        text += static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    }
    return text;
}

std::u16string Decode(std::string_view bytes) {
    if (bytes.substr(0, 2) == "\xFF\xFE") return DecodeUtf16(bytes.substr(2), false);
    if (bytes.substr(0, 2) == "\xFE\xFF") return DecodeUtf16(bytes.substr(2), true);
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return platform::DecodeUtf8(bytes);
}

std::u16string WithoutQuotes(std::u16string_view value) {
    // A lone quote is its own front and back, so the size is tested first.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return std::u16string(value);
}

}  // namespace

std::u16string FoldAsciiCase(std::u16string_view text) {
    std::u16string folded(text);
    for (char16_t& unit : folded)
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit + (u'a' - u'A'));
    return folded;
}

ScannedSkinFile ScanSkinText(const std::string& bytes) {
    const std::u16string text = Decode(bytes);
    ScannedSkinFile file;
    file.sections.emplace_back();
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // CR, LF and CRLF each end a line.
        auto end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos) end = text.size();
        const std::u16string_view raw = std::u16string_view(text).substr(start, end - start);
        const std::u16string_view line = Trimmed(raw, kBlanks);
        const std::size_t indent = line.empty() ? 0 : raw.find_first_not_of(kBlanks);
        // On a last line with no line break, end is text.size(): compare finds no CR LF there, and
        // start passes the size, which ends the loop.
        start = end + (text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
        ++lineNumber;
        if (line.empty()) continue;
        if (line.front() == u';') {
            file.comments.push_back({lineNumber, std::u16string(Trimmed(line.substr(1), kBlanks))});
            continue;
        }
        // The last "]" closes the header: "[a]b] x" names the section "a]b", and the rest is
        // dropped.
        const auto close = line.rfind(u']');
        if (line.front() == u'[' && close != std::u16string_view::npos) {
            ScannedSection section;
            section.name = Trimmed(line.substr(1, close - 1), kBlanks);
            section.line = lineNumber;
            section.column = indent + 1;
            file.sections.push_back(std::move(section));
            continue;
        }
        ScannedEntry entry;
        entry.line = lineNumber;
        entry.keyColumn = indent + 1;
        // The library cuts the whole line at its first ";" before it splits key from value.
        const std::u16string_view kept = line.substr(0, line.find(u';'));
        const auto equals = kept.find(u'=');
        // With no "=" the whole kept text is the key, and the value stays empty.
        entry.key = Trimmed(kept.substr(0, equals), kEntryBlanks);
        if (equals != std::u16string_view::npos) {
            const std::u16string_view after = kept.substr(equals + 1);
            entry.value = Trimmed(after, kEntryBlanks);
            const auto lead = after.find_first_not_of(kEntryBlanks);
            // Columns count from 1: in "  key = v" the indent is 2, the "=" is at 4 in the trimmed
            // line and lead is 1, so the value is at 2 + 4 + 2 + 1 = 9.
            entry.valueColumn =
                indent + equals + 2 + (lead == std::u16string_view::npos ? after.size() : lead);
        }
        // Taken from the whole line, not from the part before the ";": "a=1;2" has the value "1"
        // but the readValue "1;2".
        const auto fullEquals = line.find(u'=');
        if (fullEquals != std::u16string_view::npos)
            entry.readValue = WithoutQuotes(Trimmed(line.substr(fullEquals + 1), kBlanks));
        file.sections.back().entries.push_back(std::move(entry));
    }
    return file;
}

SkinFileScan ScanSkinFile(const std::filesystem::path& path) {
    const ThemeFileBytes read = ReadThemeFile(path, kSkinFileLimit);
    if (read.refusal) return {std::nullopt, read.refusal};
    return {ScanSkinText(read.bytes), std::nullopt};
}

}  // namespace veneerkit::tool
