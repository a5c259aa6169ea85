/*
 * Converts between the library's characters, UTF-16 strings and file bytes, unit by unit and
 * without checking surrogates.
 */
#include "text.h"

namespace veneerkit::test {

std::u16string Text(const vk_char* text) {
    if (text == nullptr) return {};
    std::u16string out;
    for (; *text != 0; ++text) out += static_cast<char16_t>(*text);
    return out;
}

std::string Utf16LeFile(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text) {
        // Low byte first: the unit 0x20AC becomes AC 20.
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

}  // namespace veneerkit::test
