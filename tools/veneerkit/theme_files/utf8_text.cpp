/*
 * Converts the text and adds quotes; quotes inside stay unescaped.
 */
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

std::string Quoted(std::u16string_view text) {
    return '"' + platform::EncodeUtf8(text) + '"';
}

}  // namespace veneerkit::tool
