#include <windows.h>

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

struct FileStamp {
    std::int64_t size = 0;
    std::int64_t lastWrite = 0;
    std::int64_t lastChange = 0;

    bool operator==(const FileStamp& other) const {
        return size == other.size && lastWrite == other.lastWrite && lastChange == other.lastChange;
    }
};

bool StampOf(HANDLE file, FileStamp& stamp) {
    FILE_BASIC_INFO basic{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandleEx(file, FileBasicInfo, &basic, sizeof basic) || !GetFileSizeEx(file, &size))
        return false;
    stamp = {size.QuadPart, basic.LastWriteTime.QuadPart, basic.ChangeTime.QuadPart};
    return true;
}

// Whether a write during the read would have shown in the stamps: the last write must lie a
// whole timestamp tick before the read (in 100 ns units).
bool IsSettled(const FileStamp& stamp) {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    const std::int64_t nowTicks = static_cast<std::int64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
    const std::int64_t lastWrite = stamp.lastWrite > stamp.lastChange ? stamp.lastWrite : stamp.lastChange;
    return nowTicks - lastWrite > 500'000;
}

bool ReadAll(HANDLE file, std::string& bytes, std::int64_t expected) {
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return false;
    // One byte more than the file holds lets the read that finds its end land without growing.
    bytes.resize(static_cast<std::size_t>(expected) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(filled + 65536);
        const DWORD ask = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - filled, 1u << 30));
        DWORD count = 0;
        if (!ReadFile(file, bytes.data() + filled, ask, &count, nullptr)) return false;
        if (count == 0) break;
        filled += count;
    }
    bytes.resize(filled);
    return true;
}

// A file rewritten without pause could keep every read from seeing one version; it then counts as
// unreadable rather than give a mix.
constexpr int kAttempts = 16;

}  // namespace

std::optional<std::string> ReadWholeFile(const std::u16string& path) {
    // Writers may go on: a read that overlapped a write is noticed and made again.
    const UniqueHandle file(CreateFileW(LongPathForm(path).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return std::nullopt;
    if (GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
    FileStamp before;
    if (!StampOf(file.get(), before) || before.size < 0) return std::nullopt;
    std::string bytes;
    std::string earlier;
    for (int attempt = 1;; ++attempt) {
        if (!ReadAll(file.get(), bytes, before.size)) return std::nullopt;
        FileStamp after;
        if (!StampOf(file.get(), after)) return std::nullopt;
        const bool unchanged = before == after && static_cast<std::int64_t>(bytes.size()) == after.size;
        // A rewrite within the stamps' tick does not show in them; two reads alike then stand for
        // one version.
        if (unchanged && (IsSettled(after) || bytes == earlier)) return bytes;
        if (attempt == kAttempts) return std::nullopt;
        before = after;
        earlier.swap(bytes);
    }
}

}  // namespace veneerkit::platform
