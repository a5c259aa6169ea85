/*
 * Carries paths across the OS boundary: outgoing text has its backslashes turned into slashes and
 * is then encoded, while incoming bytes are only decoded, with no separator touched.
 */
#include "native_text.h"

#include "platform/paths.h"
#include "platform/utf8_text.h"

namespace veneerkit::platform {

char16_t PathSeparator() {
    return u'/';
}

std::u16string NativePath(std::u16string_view path) {
    std::u16string out(path);
    for (char16_t& unit : out) {
        if (unit == u'\\') unit = u'/';
    }
    return out;
}

std::optional<std::string> ToNativePath(std::u16string_view path) {
    return EncodeUtf8Lossless(NativePath(path));
}

std::u16string FromNativePath(std::string_view bytes) {
    return DecodeUtf8Lossless(bytes);
}

}  // namespace veneerkit::platform
