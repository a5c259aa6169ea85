/*
 * Reads a file's size from its folder entry, so the file itself is not opened.
 */
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/find_handle.h"
#include "platform/win32/long_path.h"

namespace veneerkit::platform {

std::optional<std::uint64_t> FindFileSize(const std::u16string& path) {
    WIN32_FIND_DATAW found{};
    if (!FindFirst(LongPathForm(path), found)) return std::nullopt;
    // A high part of 1 and a low part of 5 make 4294967301 bytes.
    return static_cast<std::uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
}

}  // namespace veneerkit::platform
