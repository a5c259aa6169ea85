#include "platform/platform.h"
#include "platform/utf8_text.h"

namespace veneerkit::platform {

// POSIX systems speak UTF-8 where Windows has its ANSI code page.
std::u16string DecodeAnsiCodePage(std::string_view bytes) {
    return DecodeUtf8(bytes);
}

}  // namespace veneerkit::platform
