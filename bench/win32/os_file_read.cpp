/*
 * Reads a whole file into a string with CreateFileW and ReadFile, opening it afresh on each call.
 * A file that cannot be opened gives an empty string, just as an empty file does.
 */
#include "os_file_read.h"

#include <windows.h>

#include <algorithm>

namespace veneerkit::bench {

OsFileRead::OsFileRead(const std::u16string& path) : wide_(path) {}

std::string OsFileRead::operator()() const {
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(wide_.c_str()), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    LARGE_INTEGER size{};
    GetFileSizeEx(file, &size);
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        DWORD got = 0;
        // ReadFile takes a 32-bit count, so one request is capped at 1 GiB; a 2.5 GiB file needs
        // at least three.
        const DWORD asked =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1u << 30));
        if (!ReadFile(file, bytes.data() + filled, asked, &got, nullptr) || got == 0) break;
        filled += got;
    }
    CloseHandle(file);
    // Drops the zero-filled tail when reading stopped early.
    bytes.resize(filled);
    return bytes;
}

}  // namespace veneerkit::bench
