/*
 * Converts between file URIs and the platform's own paths. PathOfFileUri takes off the scheme,
 * host and query, undoes the percent escapes and checks the bytes as UTF-8 before it treats them
 * as a path; a URI it cannot accept gives nullopt. FileUriOf goes the other way, escaping byte by
 * byte. On Windows one drops the slash before the drive letter and the other adds it.
 */
#include "editor_server/file_uri.h"

#include "platform/paths.h"
#include "platform/utf8_text.h"

namespace veneerkit::tool {

namespace {

constexpr std::string_view kScheme = "file://";

int HexDigit(char unit) {
    if (unit >= '0' && unit <= '9') return unit - '0';
    if (unit >= 'a' && unit <= 'f') return unit - 'a' + 10;
    if (unit >= 'A' && unit <= 'F') return unit - 'A' + 10;
    return -1;
}

// Folds only the ASCII capitals of text, so start has to be given in lower case.
bool StartsWithIgnoringCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t at = 0; at < start.size(); ++at) {
        const char unit = text[at] >= 'A' && text[at] <= 'Z' ? char(text[at] + 32) : text[at];
        if (unit != start[at]) return false;
    }
    return true;
}

bool WindowsPaths() {
    return platform::PathSeparator() == u'\\';
}

// "/C:/..." names a drive where paths have drives.
bool IsDrivePath(std::string_view path) {
    return path.size() >= 3 && path[0] == '/' && path[2] == ':' &&
           ((path[1] >= 'a' && path[1] <= 'z') || (path[1] >= 'A' && path[1] <= 'Z'));
}

}  // namespace

std::optional<std::u16string> PathOfFileUri(std::string_view uri) {
    if (!StartsWithIgnoringCase(uri, kScheme)) return std::nullopt;
    uri.remove_prefix(kScheme.size());
    const std::size_t slash = uri.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = uri.substr(0, slash);
    // A host other than these names another machine, not a local file.
    if (!host.empty() && host != "localhost") return std::nullopt;
    std::string_view written = uri.substr(slash);
    // Cut before the escapes are undone, so that "%3F" or "%23" in a file name stays part of the
    // name.
    if (const std::size_t end = written.find_first_of("?#"); end != std::string_view::npos)
        written = written.substr(0, end);
    std::string path;
    for (std::size_t at = 0; at < written.size(); ++at) {
        if (written[at] != '%') {
            path += written[at];
            continue;
        }
        if (at + 2 >= written.size()) return std::nullopt;
        const int high = HexDigit(written[at + 1]);
        const int low = HexDigit(written[at + 2]);
        // "%00" is refused along with bad digits, since a path cannot hold a null character.
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        path += static_cast<char>(high * 16 + low);
        at += 2;
    }
    // Decoded only once all bytes are together, because one character may span several escapes, as
    // in "%C3%A4".
    const std::u16string decoded = platform::DecodeUtf8(path);
    // Bytes that do not come back the same are not valid UTF-8, and the decoded path could name a
    // different file.
    if (platform::EncodeUtf8(decoded) != path) return std::nullopt;
    if (!WindowsPaths()) return decoded;
    if (!IsDrivePath(path)) return std::nullopt;
    // "/C:/a" loses its first slash here and becomes "C:\a" below.
    std::u16string native = decoded.substr(1);
    for (char16_t& unit : native)
        if (unit == u'/') unit = u'\\';
    return native;
}

std::string FileUriOf(const std::u16string& path) {
    std::string bytes = platform::EncodeUtf8(path);
    if (WindowsPaths()) {
        for (char& unit : bytes)
            if (unit == '\\') unit = '/';
        bytes.insert(0, "/");
    }
    std::string uri(kScheme);
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char unit : bytes) {
        // char may be signed, and a negative value would index outside kHex.
        const auto byte = static_cast<unsigned char>(unit);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '/' || byte == '-' ||
                           byte == '.' || byte == '_' || byte == '~' || byte == ':';
        if (plain) {
            uri += unit;
        } else {
            uri += '%';
            // High digit first: a space, 0x20, becomes "%20".
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri;
}

}  // namespace veneerkit::tool
