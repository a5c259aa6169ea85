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
    // FAT keeps whole seconds, two at a time: such a time gets a wider margin.
    const bool coarse = version.modified % 10'000'000 == 0;
    const int64_t margin = coarse ? 21'000'000 : 500'000;  // in 100 ns units: 2.1 s or 50 ms
    return Ticks(now) - version.modified > margin;
}

}  // namespace orvexa
