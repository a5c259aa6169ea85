#include <windows.h>

#include <algorithm>
#include <climits>

#include "platform/platform.h"

namespace veneerkit::platform {

std::u16string DecodeAnsiCodePage(std::string_view bytes) {
    // A single-byte code page gives a unit a byte, and no code page gives more.
    std::u16string text(bytes.size() + 1, u'\0');
    std::size_t filled = 0;
    while (!bytes.empty()) {
        // The call counts in int; a longer text is cut after a line feed, which no code page uses
        // inside a character.
        std::size_t part = std::min<std::size_t>(bytes.size(), INT_MAX / 2);
        if (part < bytes.size()) {
            const std::size_t lineEnd = bytes.rfind('\n', part - 1);
            if (lineEnd != std::string_view::npos) part = lineEnd + 1;
        }
        const int count = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(part),
                                              reinterpret_cast<wchar_t*>(text.data() + filled),
                                              static_cast<int>(part));
        filled += static_cast<std::size_t>(std::max(count, 0));
        bytes.remove_prefix(part);
    }
    text.resize(filled);
    return text;
}

}  // namespace veneerkit::platform
