/*
 * Asks the system for the path behind a handle, growing the buffer until the answer fits.
 */
#include "platform/win32/final_path.h"

namespace veneerkit::platform {

std::optional<std::wstring> FinalPathOf(HANDLE handle) {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD capacity = static_cast<DWORD>(buffer.size());
        const DWORD length =
            GetFinalPathNameByHandleW(handle, buffer.data(), capacity, FILE_NAME_NORMALIZED);
        if (length == 0) return std::nullopt;
        // Success gives the length without the NUL: a path of 300 characters answers 301 at first,
        // then 300 in a buffer of 301.
        if (length < capacity) {
            buffer.resize(length);
            return buffer;
        }
        // Too small: the length asked for counts the NUL.
        buffer.assign(length, L'\0');
    }
}

}  // namespace veneerkit::platform
