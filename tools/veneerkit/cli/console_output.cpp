#include "cli/console_output.h"

#include <cstdio>
#include <string>

#include "platform/utf8_text.h"
#include "theme_files/unicode_properties.h"

namespace veneerkit::tool {

namespace {

void Write(std::FILE* stream, std::string_view bytes) {
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
}

bool IsControl(unsigned code) {
    return code < 0x20 || (code >= 0x7F && code <= 0x9F);
}

template <typename Text>
void AppendHexByte(Text& text, unsigned code) {
    constexpr char kDigits[] = "0123456789abcdef";
    text += kDigits[code >> 4];
    text += kDigits[code & 15];
}

int HexDigit(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return -1;
}

// Drawn as nothing or reordering the line around them (U+202E prints the rest of it backwards),
// so that text would show other than it is.
bool IsHidden(char32_t code) {
    return IsBidiControl(code) || IsDefaultIgnorable(code);
}

// Whether a backslash before "at" would make the text there read as an escape Escaped writes.
bool ReadsAsEscape(std::u16string_view text, std::size_t at) {
    if (at + 2 <= text.size() && text[at] == u'u' && text[at + 1] == u'{') return true;
    if (at + 3 > text.size() || text[at] != u'x') return false;
    const int high = HexDigit(text[at + 1]);
    const int low = HexDigit(text[at + 2]);
    if (high < 0 || low < 0) return false;
    const auto code = static_cast<unsigned>(high * 16 + low);
    return IsControl(code) || code == u'\\';
}

// Malformed UTF-8 becomes U+FFFD, as in JSON, so that no stray byte is a control either.
std::string Escaped(std::string_view utf8) {
    const std::u16string text = platform::DecodeUtf8(utf8);
    std::u16string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        const char32_t code = NextCodePoint(text, i);
        // "\x1b" written in a value would read as ESC; a path's "\x64" reads as nothing else.
        if (IsControl(code) || (code == u'\\' && ReadsAsEscape(text, at + 1))) {
            shown += u"\\x";
            AppendHexByte(shown, code);
        } else if (IsHidden(code)) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "\\u{%x}", static_cast<unsigned>(code));
            for (const char* digit = hex; *digit != 0; ++digit)
                shown += static_cast<char16_t>(*digit);
        } else {
            AppendCodePoint(shown, code);
        }
    }
    return platform::EncodeUtf8(shown);
}

// The dump escapes only the C0 controls; DEL and the C1 ones, which a terminal obeys as well, are
// escaped here. Outside its strings JSON is ASCII, so this keeps the document and its values.
std::string WithoutRawControls(std::string_view json) {
    std::string shown;
    shown.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const auto byte = static_cast<unsigned char>(json[i]);
        const auto next = i + 1 < json.size() ? static_cast<unsigned char>(json[i + 1]) : 0u;
        if (byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next <= 0x9F)) {
            shown += "\\u00";
            AppendHexByte(shown, byte == 0x7F ? byte : next);
            if (byte == 0xC2) ++i;
        } else {
            shown += json[i];
        }
    }
    return shown;
}

}  // namespace

void PrintLine(std::string_view utf8) {
    Write(stdout, Escaped(utf8));
    Write(stdout, "\n");
}

void PrintFields(std::initializer_list<std::string_view> utf8Fields) {
    std::string line;
    bool first = true;
    for (const std::string_view field : utf8Fields) {
        if (!first) line += '\t';
        first = false;
        line += Escaped(field);
    }
    Write(stdout, line);
    Write(stdout, "\n");
}

void PrintJson(const Json& value) {
    PrintJsonPart(JsonText(value));
    Write(stdout, "\n");
}

std::string JsonText(const Json& value) {
    return value.dump(2, ' ', false, Json::error_handler_t::replace);
}

void PrintJsonPart(std::string_view text) {
    Write(stdout, WithoutRawControls(text));
}

void PrintWarning(std::string_view message) {
    PrintError("warning: " + std::string(message));
}

void PrintError(std::string_view message) {
    std::string flat;
    for (const char c : message) flat += c == '\n' || c == '\r' ? ' ' : c;
    std::fflush(stdout);
    Write(stderr, "veneerkit: " + Escaped(flat));
    Write(stderr, "\n");
    // The Windows C runtime buffers stderr when it is a pipe: a line such as "waiting for another
    // install" must reach the reader while the tool waits, not when it ends.
    std::fflush(stderr);
}

}  // namespace veneerkit::tool
