#include "package/entry_names.h"

#include <utility>
#include <vector>

#include "platform/utf8_text.h"
#include "theme_files/unicode_normalization.h"
#include "theme_files/unicode_properties.h"

namespace veneerkit::tool {

namespace {

NameFault Fault(const char* rule, std::string message) {
    return {rule, std::move(message)};
}

// Whether the bytes are UTF-8: a malformed sequence decodes to U+FFFD and does not come back.
bool IsUtf8(std::string_view bytes) {
    return platform::EncodeUtf8(platform::DecodeUtf8(bytes)) == bytes;
}

bool IsWindowsForbidden(unsigned char byte) {
    return byte < 0x20 || byte == '<' || byte == '>' || byte == ':' || byte == '"' || byte == '|' ||
           byte == '?' || byte == '*';
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& unit : upper)
        if (unit >= 'a' && unit <= 'z') unit = static_cast<char>(unit - 'a' + 'A');
    return upper;
}

// CON, PRN, AUX, NUL, COM0 to COM9, LPT0 to LPT9 (with superscript digits too), CONIN$ and
// CONOUT$ name devices in any folder on Windows, whatever extension follows and with spaces
// before it.
bool IsDeviceName(std::string_view segment) {
    std::string_view stem = segment.substr(0, segment.find('.'));
    while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
    const std::string upper = Upper(stem);
    for (const char* device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (upper == device) return true;
    if (upper.size() < 4 || (upper.compare(0, 3, "COM") != 0 && upper.compare(0, 3, "LPT") != 0))
        return false;
    const std::string_view digit = std::string_view(upper).substr(3);
    if (digit.size() == 1) return digit[0] >= '0' && digit[0] <= '9';
    return digit == "\xC2\xB9" || digit == "\xC2\xB2" || digit == "\xC2\xB3";
}

// The shape Windows gives the short alias of a long name ("PROGRA~1.TXT"): a name of that shape
// may be another entry's file there.
bool IsShortAlias(std::string_view segment) {
    const std::size_t dot = segment.rfind('.');
    const std::string_view stem = segment.substr(0, dot);
    if (dot != std::string_view::npos && segment.size() - dot - 1 > 3) return false;
    const std::size_t tilde = stem.rfind('~');
    if (tilde == std::string_view::npos || tilde == 0 || stem.size() > 8 ||
        tilde + 1 == stem.size())
        return false;
    for (std::size_t i = tilde + 1; i < stem.size(); ++i)
        if (stem[i] < '0' || stem[i] > '9') return false;
    return true;
}

// No file system takes a longer name for one file or folder.
constexpr std::size_t kLongestPart = 255;
// Far beyond what a theme needs (Windows paths stop at 260 units unless long paths are enabled),
// and what keeps checking and unpacking a name cheap.
constexpr std::size_t kLongestName = 1024;

std::optional<NameFault> CheckSegment(std::string_view segment) {
    if (segment.size() > kLongestPart)
        return Fault("name-too-long", "a part longer than " + std::to_string(kLongestPart) +
                                          " bytes, which no file system takes");
    const std::string quoted = "\"" + std::string(segment) + "\"";
    if (segment.empty()) return Fault("name-empty-part", "an empty folder name (\"//\")");
    if (segment == "." || segment == "..")
        return Fault("name-climbs", "holds a " + quoted + " part");
    for (const char unit : segment)
        if (IsWindowsForbidden(static_cast<unsigned char>(unit)))
            return Fault("name-forbidden-character",
                         "holds a character Windows forbids in names (control, < > : \" | ? *)");
    if (segment.back() == '.' || segment.back() == ' ')
        return Fault("name-trailing-dot-or-space",
                     quoted + " ends in a dot or a space, which Windows drops");
    if (IsDeviceName(segment)) return Fault("name-device", quoted + " is a Windows device name");
    if (IsShortAlias(segment))
        return Fault("name-short-alias",
                     quoted +
                         " has the shape of a Windows short name, which may be another "
                         "entry's file");
    return std::nullopt;
}

}  // namespace

std::optional<NameFault> CheckEntryName(std::string_view name) {
    if (name.empty()) return Fault("name-empty", "an entry without a name");
    if (name.find('\0') != std::string_view::npos) return Fault("name-nul", "holds a NUL");
    if (name.size() > kLongestName)
        return Fault("name-too-long",
                     "longer than the " + std::to_string(kLongestName) + " bytes a name may have");
    if (name.compare(0, 2, "\\\\") == 0 || name.compare(0, 2, "//") == 0)
        return Fault("name-absolute", "starts with \"\\\\\", a network path");
    if (name.front() == '/' || name.front() == '\\')
        return Fault("name-absolute", "is an absolute path");
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return Fault("name-drive", "starts with a drive letter");
    if (!IsUtf8(name)) return Fault("name-not-utf8", "is not UTF-8");
    std::string_view rest = name;
    if (rest.back() == '/') rest.remove_suffix(1);
    // Windows parts names at "\" too: a climb spelt with it is a climb there, and any other "\"
    // makes a name that means another file on each system.
    std::vector<std::string_view> segments;
    for (std::size_t begin = 0;;) {
        const std::size_t end = rest.find_first_of("/\\", begin);
        segments.push_back(rest.substr(begin, end - begin));
        if (end == std::string_view::npos) break;
        begin = end + 1;
    }
    for (const std::string_view segment : segments)
        if (segment == "." || segment == "..")
            return Fault("name-climbs", "holds a \"" + std::string(segment) + "\" part");
    if (rest.find('\\') != std::string_view::npos)
        return Fault("name-backslash", "holds a \"\\\"; zip names part folders with \"/\"");
    for (const std::string_view segment : segments)
        if (std::optional<NameFault> fault = CheckSegment(segment)) return fault;
    return std::nullopt;
}

std::u16string NormalizedName(std::string_view name) {
    return ToNfc(platform::DecodeUtf8(name));
}

std::u16string FoldNameCase(std::string_view name) {
    const std::u16string normalized = NormalizedName(name);
    std::u16string folded;
    folded.reserve(normalized.size());
    for (std::size_t at = 0; at < normalized.size();)
        AppendCodePoint(folded, FoldCase(NextCodePoint(normalized, at)));
    return folded;
}

std::string FolderNameFor(const std::string& displayName) {
    std::string name;
    for (const char unit : displayName) {
        const auto byte = static_cast<unsigned char>(unit);
        if ((unit >= 'a' && unit <= 'z') || (unit >= '0' && unit <= '9') || byte >= 0x80)
            name += unit;
        else if (unit >= 'A' && unit <= 'Z')
            name += static_cast<char>(unit - 'A' + 'a');
        else if (!name.empty() && name.back() != '-')
            name += '-';
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    return name.empty() ? "theme" : name;
}

}  // namespace veneerkit::tool
