#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "platform/opened_file.h"
#include "platform/win32/file_handle.h"
#include "platform/win32/long_path.h"

namespace veneerkit::platform {

namespace {

std::int64_t Ticks(const FILETIME& time) {
    return static_cast<std::int64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The attributes, size and last write of what path names, without opening it.
std::optional<WIN32_FILE_ATTRIBUTE_DATA> EntryData(const std::u16string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(LongPathForm(path).c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    return data;
}

FileVersion VersionOf(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    FileVersion version;
    version.size = static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    version.modified = Ticks(data.ftLastWriteTime);
    return version;
}

}  // namespace

std::optional<FileVersion> FindFileVersion(const std::u16string& path) {
    const auto data = EntryData(path);
    if (!data || (data->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return std::nullopt;
    return VersionOf(*data);
}

// The folder itself is opened, since only it tells its change time: a copy or an unpacked archive
// sets the last write back, but nothing sets the change time back. Opened as the link itself, so
// that a link or junction, whose own times do not change with the folder it leads to, is told.
std::optional<FileVersion> FindFolderVersion(const std::u16string& path) {
    HANDLE handle =
        CreateFileW(LongPathForm(path).c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    const UniqueFileHandle folder(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
    FILE_BASIC_INFO basic{};
    if (!folder || !GetFileInformationByHandleEx(folder.get(), FileBasicInfo, &basic, sizeof basic))
        return std::nullopt;
    if ((basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (basic.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return std::nullopt;
    FileVersion version;
    version.modified = basic.LastWriteTime.QuadPart;
    version.changed = basic.ChangeTime.QuadPart;
    return version;
}

OpenedFile::OpenedFile(const std::u16string& path)
    : handle_(reinterpret_cast<std::intptr_t>(
          CreateFileW(LongPathForm(path).c_str(), GENERIC_READ,
                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                      OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr))) {}

OpenedFile::~OpenedFile() {
    if (isOpen()) CloseHandle(Handle(handle_));
}

bool OpenedFile::isOpen() const {
    return Handle(handle_) != INVALID_HANDLE_VALUE;
}

// The size and last write, as the folder entry gives them too; the change time, which only the
// file itself gives, would tell nothing that a later look at the folder entry could compare.
// Two cheap queries: GetFileInformationByHandle would also look up the volume, which costs far
// more. Fails for anything but a file, as for a folder.
bool OpenedFile::Version(FileVersion& version) const {
    FILE_BASIC_INFO basic{};
    LARGE_INTEGER size{};
    if (!GetFileInformationByHandleEx(Handle(handle_), FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        !GetFileSizeEx(Handle(handle_), &size))
        return false;
    version = FileVersion{};
    version.size = static_cast<std::uint64_t>(size.QuadPart);
    version.modified = basic.LastWriteTime.QuadPart;
    return true;
}

bool OpenedFile::Read(char* into, std::size_t most, std::size_t& count) {
    DWORD read = 0;
    if (!ReadFile(Handle(handle_), into, static_cast<DWORD>(most), &read, nullptr)) return false;
    count = read;
    return true;
}

bool OpenedFile::Rewind() {
    LARGE_INTEGER start{};
    return SetFilePointerEx(Handle(handle_), start, nullptr, FILE_BEGIN) != FALSE;
}

bool IsSettled(const FileVersion& version) {
    FILETIME now{};
    GetSystemTimePreciseAsFileTime(&now);
    // FAT keeps whole seconds, two at a time, and no change time: such a time gets a wider margin.
    const bool coarse = version.modified % 10'000'000 == 0 && version.changed % 10'000'000 == 0;
    const std::int64_t margin = coarse ? 21'000'000 : 500'000;  // in 100 ns units: 2.1 s or 50 ms
    return Ticks(now) - std::max(version.modified, version.changed) > margin;
}

}  // namespace veneerkit::platform
