#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

std::string Quoted(std::u16string_view text) {
    return '"' + platform::EncodeUtf8(text) + '"';
}

bool IsAscii(std::string_view bytes) {
    for (const char unit : bytes)
        if (static_cast<unsigned char>(unit) >= 0x80) return false;
    return true;
}

}  // namespace veneerkit::tool
