/*
 * Picks a decoder by the leading byte order mark, strips the mark and returns the text with the
 * encoding found; UTF-16 is assembled here, while UTF-8 and unmarked bytes go to the platform
 * decoders.
 */
#include "ini/profile_text.h"

#include "platform/platform.h"
#include "platform/utf8_text.h"

namespace veneerkit {

namespace {

std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string out;
    // Five bytes make two pairs and a lone byte, so 5 / 2 + 2 = 4 leaves one unit spare.
    out.reserve(bytes.size() / 2 + 2);
    // Unsigned, since a byte from 0x80 up could otherwise sign-extend over the other half of its
    // unit.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        out += bigEndian ? static_cast<char16_t>(data[i] << 8 | data[i + 1])
                         : static_cast<char16_t>(data[i] | data[i + 1] << 8);
    }
    if (i < bytes.size()) out += static_cast<char16_t>(data[i]);
    return out;
}

}  // namespace

ProfileText DecodeProfileText(std::string_view bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return {DecodeUtf16(bytes.substr(2), false), ProfileEncoding::utf16LittleEndianBom};
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return {DecodeUtf16(bytes.substr(2), true), ProfileEncoding::utf16BigEndianBom};
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF")
        return {platform::DecodeUtf8(bytes.substr(3)), ProfileEncoding::utf8Bom};
    return {platform::DecodeAnsiCodePage(bytes), ProfileEncoding::ansiCodePage};
}

}  // namespace veneerkit
