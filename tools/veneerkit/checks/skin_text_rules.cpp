#include "checks/skin_text_rules.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "platform/utf8_text.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// Enough of the start of a file to tell UTF-16 from text that happens to hold a NUL.
constexpr std::size_t kSniffedBytes = 4096;

// Whether most pairs of the file's first bytes hold one NUL at the same place, as ASCII letters
// in UTF-16 do: at the odd bytes in little-endian order, at the even ones in big-endian. Which of
// the two, when so.
std::optional<FileEncoding> LooksLikeUtf16(std::string_view bytes) {
    bytes = bytes.substr(0, std::min(bytes.size(), kSniffedBytes));
    const std::size_t pairs = bytes.size() / 2;
    if (pairs == 0) return std::nullopt;
    std::size_t oddNuls = 0;
    std::size_t evenNuls = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        evenNuls += bytes[i] == '\0' && bytes[i + 1] != '\0';
        oddNuls += bytes[i + 1] == '\0' && bytes[i] != '\0';
    }
    if (2 * std::max(oddNuls, evenNuls) < pairs) return std::nullopt;
    return oddNuls >= evenNuls ? FileEncoding::utf16LittleEndian : FileEncoding::utf16BigEndian;
}

bool IsUtf8(std::string_view bytes) {
    return platform::EncodeUtf8(platform::DecodeUtf8(bytes)) == bytes;
}

struct BytePlace {
    std::size_t line = 1;
    std::size_t lineStart = 0;  // the offset of the line's first byte
};

// The line of the byte at offset, breaking lines as the parse does: CR, LF and CR LF.
BytePlace PlaceOf(std::string_view bytes, std::size_t offset) {
    BytePlace place;
    for (std::size_t i = 0; i < offset; ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        if (bytes[i] == '\r' && i + 1 < offset && bytes[i + 1] == '\n') ++i;
        ++place.line;
        place.lineStart = i + 1;
    }
    return place;
}

void CheckNonAscii(std::string_view bytes, FileFindings& findings) {
    const auto high = std::find_if(bytes.begin(), bytes.end(), [](char byte) {
        return static_cast<unsigned char>(byte) >= 0x80;
    });
    if (high == bytes.end()) return;
    const std::size_t offset = static_cast<std::size_t>(high - bytes.begin());
    const BytePlace place = PlaceOf(bytes, offset);
    const std::size_t lineEnd = std::min(bytes.find_first_of("\r\n", offset), bytes.size());
    // This build's reading of the line and of the part before the byte, as the parse decodes them.
    const std::u16string before =
        platform::DecodeAnsiCodePage(bytes.substr(place.lineStart, offset - place.lineStart));
    const std::u16string line =
        platform::DecodeAnsiCodePage(bytes.substr(place.lineStart, lineEnd - place.lineStart));
    LintFinding& finding = findings.Add(
        place.line, before.size() + 1, "non-ascii-without-bom",
        "a byte outside ASCII in a file without a byte order mark: the Windows build "
        "reads it in the machine's ANSI code page, the POSIX build as UTF-8, so they read "
        "different text (this build reads the line as " +
            Quoted(line) + ")",
        "save the file as UTF-8 with a byte order mark, or as UTF-16 with one");
    finding.endColumn = line.size() + 1;
    // Bytes that are all UTF-8 were written so: the mark makes every build read them as meant.
    if (IsUtf8(bytes))
        finding.fixes.push_back({"save the file as UTF-8 with a byte order mark",
                                 {},
                                 Reencoding{FileEncoding::utf8, FileEncoding::utf8}});
}

}  // namespace

bool CheckSkinText(const SkinFile& file, FileFindings& findings) {
    if (!file.document || file.document->encoding() != ProfileEncoding::ansiCodePage) return true;
    if (const std::optional<FileEncoding> utf16 = LooksLikeUtf16(file.bytes)) {
        LintFinding& finding = findings.Add(
            1, 1, "utf16-without-bom",
            "the file looks like UTF-16 without a byte order mark: the library reads its "
            "bytes in the ANSI code page, a NUL between every two letters, and finds none "
            "of its sections or keys",
            "save it as UTF-16 with a byte order mark, or as UTF-8 with one");
        // Its bytes stay; the mark tells the library how to read them.
        if (file.bytes.size() % 2 == 0)
            finding.fixes.push_back({*utf16 == FileEncoding::utf16LittleEndian
                                         ? "add a UTF-16 (little-endian) byte order mark"
                                         : "add a UTF-16 (big-endian) byte order mark",
                                     {},
                                     Reencoding{*utf16, *utf16}});
        return false;
    }
    CheckNonAscii(file.bytes, findings);
    return true;
}

std::optional<ProfileDocument> ReadWithMissingMark(const SkinFile& file) {
    if (!file.document || file.document->encoding() != ProfileEncoding::ansiCodePage)
        return std::nullopt;
    const std::optional<FileEncoding> utf16 = LooksLikeUtf16(file.bytes);
    if (!utf16) return std::nullopt;
    const char* mark = *utf16 == FileEncoding::utf16LittleEndian ? "\xFF\xFE" : "\xFE\xFF";
    return ProfileDocument(mark + file.bytes, ProfilePlaces::recorded);
}

}  // namespace veneerkit::tool
