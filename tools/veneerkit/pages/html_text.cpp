/*
 * Turns text and raw bytes into strings that can stand inside HTML. Escaping is one pass over
 * UTF-8 bytes; UTF-16 text is encoded first and takes the same path, so both follow the same
 * rules. Base64 works apart from that, three bytes at a time.
 */
#include "pages/html_text.h"

#include "platform/utf8_text.h"

namespace veneerkit::tool {

std::string HtmlEscaped(std::string_view utf8) {
    std::string escaped;
    escaped.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        // The C1 controls (U+0080 to U+009F) are parse errors too, and a terminal obeys them.
        if (c == '\xC2' && i + 1 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
            // One mark replaces both bytes, so i steps over the second: C2 85 gives one U+FFFD,
            // while C2 A0 passes unchanged.
            escaped += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&#39;";
                break;
            // Bytes of multi-byte characters pass unchanged; without the unsigned cast they could
            // compare below 0x20.
            default:
                // A parser drops or rewrites NUL and other controls; U+FFFD shows that one was
                // there.
                if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
                    escaped += "\xEF\xBF\xBD";
                else
                    escaped += c;
        }
    }
    return escaped;
}

std::string HtmlEscaped(std::u16string_view text) {
    return HtmlEscaped(platform::EncodeUtf8(text));
}

std::string Base64(std::string_view bytes) {
    static constexpr char kDigits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    encoded.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t count = bytes.size() - i < 3 ? bytes.size() - i : 3;
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 3; ++j)
            group = (group << 8) | (j < count ? static_cast<unsigned char>(bytes[i + j]) : 0u);
        // A group of count bytes gives count + 1 digits, then padding: the single byte 4D makes
        // 4D0000, digits 19 and 16, so TQ==.
        for (std::size_t j = 0; j < 4; ++j)
            encoded += j <= count ? kDigits[(group >> (18 - 6 * j)) & 0x3F] : '=';
    }
    return encoded;
}

}  // namespace veneerkit::tool
