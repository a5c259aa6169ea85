#include <windows.h>

#include "store_system.h"

namespace orvexa {

namespace {

int64_t Ticks(const FILETIME& time) {
    return static_cast<int64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

}  // namespace

std::optional<EntryVersion> FindEntryVersion(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return EntryVersion{};
        return std::nullopt;
    }
    // A link's own entry tells nothing of what it leads to.
    if (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return std::nullopt;
    EntryVersion version;
    version.exists = true;
    version.isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    version.size = static_cast<uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    version.modified = Ticks(data.ftLastWriteTime);
    return version;
}

bool IsSettled(const EntryVersion& version) {
    if (!version.exists) return false;
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return Ticks(now) - version.modified > 500'000;  // 50 ms in 100 ns units
}

}  // namespace orvexa
