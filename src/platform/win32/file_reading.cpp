#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/platform.h"
#include "platform/win32/long_path.h"

namespace veneerkit::platform {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

std::int64_t Ticks(const FILETIME& time) {
    return static_cast<std::int64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// The size and last write, as the folder entry gives them too; the change time, which only the
// file itself gives, would tell nothing that a later look at the folder entry could compare.
// Two cheap queries: GetFileInformationByHandle would also look up the volume, which costs far
// more. Fails for anything but a file, as for a folder.
bool VersionOf(HANDLE file, FileVersion& version) {
    FILE_BASIC_INFO basic{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || !GetFileSizeEx(file, &size))
        return false;
    version = FileVersion{};
    version.size = static_cast<std::uint64_t>(size.QuadPart);
    version.modified = basic.LastWriteTime.QuadPart;
    return true;
}

// Whether a write during the read would have shown in the stamps: the last write must lie a
// whole timestamp tick before the read (in 100 ns units).
bool IsSettled(const FileVersion& version) {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    return Ticks(now) - version.modified > 500'000;
}

// Reads to the end of the file from its start; false on a read error.
bool ReadAll(HANDLE file, std::string& bytes, std::uint64_t expected, bool rewind) {
    LARGE_INTEGER start{};
    if (rewind && !SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return false;
    // One byte more than the file holds: a read that comes back short has met the end, which
    // spares the call that would confirm it.
    bytes.resize(static_cast<std::size_t>(expected) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(filled + 65536);
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1u << 30));
        DWORD count = 0;
        if (!ReadFile(file, bytes.data() + filled, ask, &count, nullptr)) return false;
        filled += count;
        if (count < ask) break;
    }
    bytes.resize(filled);
    return true;
}

// A file rewritten without pause could keep every read from seeing one version; it then counts as
// unreadable rather than give a mix.
constexpr int kAttempts = 16;

}  // namespace

std::optional<FileVersion> FindFileVersion(const std::u16string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(LongPathForm(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    FileVersion version;
    version.size = static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    version.modified = Ticks(data.ftLastWriteTime);
    return version;
}

std::optional<FileContent> ReadWholeFile(const std::u16string& path) {
    // Writers may go on: a read that overlapped a write is noticed and made again.
    const UniqueHandle file(CreateFileW(LongPathForm(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return std::nullopt;
    FileVersion before;
    if (!VersionOf(file.get(), before)) return std::nullopt;
    std::string bytes;
    std::string earlier;
    for (int attempt = 1;; ++attempt) {
        if (!ReadAll(file.get(), bytes, before.size, attempt > 1)) return std::nullopt;
        FileVersion after;
        if (!VersionOf(file.get(), after)) return std::nullopt;
        const bool unchanged = before == after && bytes.size() == after.size;
        // A rewrite within the stamps' tick does not show in them; two reads alike then stand for
        // one version.
        const bool settled = IsSettled(after);
        if (unchanged && (settled || bytes == earlier)) return FileContent{std::move(bytes), after, settled};
        if (attempt == kAttempts) return std::nullopt;
        before = after;
        earlier.swap(bytes);
    }
}

}  // namespace veneerkit::platform
