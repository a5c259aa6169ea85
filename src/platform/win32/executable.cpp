#include <windows.h>

#include <string>

#include "platform/platform.h"

namespace veneerkit::platform {

std::u16string ExecutablePath() {
    // The result equals the capacity whenever the path was cut (with or without a NUL written),
    // so grow until it is smaller.
    std::u16string buffer(260, u'\0');
    for (;;) {
        const DWORD capacity = static_cast<DWORD>(buffer.size());
        const DWORD length =
            GetModuleFileNameW(nullptr, reinterpret_cast<wchar_t*>(buffer.data()), capacity);
        if (length == 0) return {};
        if (length < capacity) {
            buffer.resize(length);
            return buffer;
        }
        if (capacity >= 32768 * 2) return {};
        buffer.assign(static_cast<std::size_t>(capacity) * 2, u'\0');
    }
}

}  // namespace veneerkit::platform
