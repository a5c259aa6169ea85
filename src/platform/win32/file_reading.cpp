#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "platform/opened_file.h"
#include "platform/win32/long_path.h"
#include "platform/win32/unique_handle.h"

namespace veneerkit::platform {

namespace {

std::int64_t Ticks(const FILETIME& time) {
    return static_cast<std::int64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

HANDLE Handle(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

// The attributes, size and last write of what name names, without opening it.
std::optional<WIN32_FILE_ATTRIBUTE_DATA> EntryData(const std::wstring& name) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) return std::nullopt;
    return data;
}

FileVersion VersionOf(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    FileVersion version;
    version.size = static_cast<std::uint64_t>(data.nFileSizeHigh) << 32 | data.nFileSizeLow;
    version.modified = Ticks(data.ftLastWriteTime);
    return version;
}

bool IsFolder(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The entry of a link or junction is the link's own: it does not change with what the link leads
// to.
bool IsLink(const WIN32_FILE_ATTRIBUTE_DATA& data) {
    return (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace

NativeName NativeFileName(const std::filesystem::path& path) {
    const std::wstring& native = path.native();
    return LongPathForm(std::u16string(native.begin(), native.end()));
}

NativeName NativeFileName(const std::u16string& path) {
    return LongPathForm(path.substr(0, path.find(u'\0')));
}

std::optional<FileVersion> FindFileVersion(const std::u16string& path) {
    const auto data = EntryData(LongPathForm(path));
    if (!data || IsFolder(*data)) return std::nullopt;
    return VersionOf(*data);
}

namespace {

// The folder's version from its own times, the last write and the change time; nothing for what
// is no folder, or is a link or junction.
std::optional<FileVersion> FolderVersionOf(DWORD attributes, LARGE_INTEGER lastWrite,
                                           LARGE_INTEGER change) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return std::nullopt;
    FileVersion version;
    version.modified = lastWrite.QuadPart;
    version.changed = change.QuadPart;
    return version;
}

using QueryFullAttributes = LONG(NTAPI*)(POBJECT_ATTRIBUTES, FILE_NETWORK_OPEN_INFORMATION*);

QueryFullAttributes FullAttributesCall() {
    static const auto call = reinterpret_cast<QueryFullAttributes>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryFullAttributesFile")));
    return call;
}

// NtQueryFullAttributesFile, which GetFileAttributesExW calls but whose change time it drops:
// the entry's times without opening it, which under Wine costs about 200 us. Like
// GetFileAttributesExW it tells a link by its own attributes. Nothing for a path it cannot take
// (no long-path form) or when it fails, where the folder is opened instead.
std::optional<FILE_NETWORK_OPEN_INFORMATION> FullAttributes(const std::wstring& longPath) {
    constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
    const QueryFullAttributes call = FullAttributesCall();
    if (call == nullptr || longPath.compare(0, kLongPrefix.size(), kLongPrefix) != 0)
        return std::nullopt;
    std::wstring ntPath = L"\\??\\" + longPath.substr(kLongPrefix.size());
    // A drive's root keeps its separator; any other folder is named without it.
    if (ntPath.size() > 7 && ntPath.back() == L'\\') ntPath.pop_back();
    if (ntPath.size() > 32767) return std::nullopt;
    UNICODE_STRING name{};
    name.Buffer = ntPath.data();
    name.Length = static_cast<USHORT>(ntPath.size() * sizeof(wchar_t));
    name.MaximumLength = name.Length;
    OBJECT_ATTRIBUTES object{};
    InitializeObjectAttributes(&object, &name, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
    FILE_NETWORK_OPEN_INFORMATION information{};
    if (call(&object, &information) < 0) return std::nullopt;
    return information;
}

}  // namespace

// Only the folder's own entry tells its change time: a copy or an unpacked archive sets the last
// write back, but nothing sets the change time back. Read as the link itself, so that a link or
// junction, whose own times do not change with the folder it leads to, is told.
std::optional<FileVersion> FindFolderVersion(const std::u16string& path) {
    const std::wstring longPath = LongPathForm(path);
    if (const auto entry = FullAttributes(longPath))
        return FolderVersionOf(entry->FileAttributes, entry->LastWriteTime, entry->ChangeTime);
    const UniqueFile folder(
        CreateFileW(longPath.c_str(), FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    FILE_BASIC_INFO basic{};
    if (!folder || !GetFileInformationByHandleEx(folder.get(), FileBasicInfo, &basic, sizeof basic))
        return std::nullopt;
    return FolderVersionOf(basic.FileAttributes, basic.LastWriteTime, basic.ChangeTime);
}

std::optional<EntryVersion> FindEntryVersion(const std::filesystem::path& path) {
    const auto data = EntryData(NativeFileName(path));
    if (!data) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return EntryVersion{};
        return std::nullopt;
    }
    if (IsLink(*data)) return std::nullopt;
    return EntryVersion{true, IsFolder(*data), VersionOf(*data)};
}

namespace {

// Opened first and looked at then: under Wine what is no file (a Unix FIFO or device) gives no
// attributes, yet opens without waiting and shows what it is. Backup semantics open a folder too,
// so that it is refused as one.
std::optional<RegularFileRead> Open(const NativeName& name, std::intptr_t& handle) {
    handle = reinterpret_cast<std::intptr_t>(CreateFileW(
        name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (Handle(handle) == INVALID_HANDLE_VALUE)
        return Refusal(ReadRefusal::cannotOpen, EntryKind::other, OpenedFile::LastError());
    switch (GetFileType(Handle(handle))) {
        case FILE_TYPE_DISK:
            break;
        case FILE_TYPE_PIPE:
            return Refusal(ReadRefusal::notRegularFile, EntryKind::pipe, {});
        case FILE_TYPE_CHAR:
            return Refusal(ReadRefusal::notRegularFile, EntryKind::device, {});
        default:
            return Refusal(ReadRefusal::notRegularFile, EntryKind::other, {});
    }
    FILE_BASIC_INFO basic{};
    if (!GetFileInformationByHandleEx(Handle(handle), FileBasicInfo, &basic, sizeof basic))
        return Refusal(ReadRefusal::cannotOpen, EntryKind::other, OpenedFile::LastError());
    if ((basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return Refusal(ReadRefusal::notRegularFile, EntryKind::folder, {});
    return std::nullopt;
}

}  // namespace

OpenedFile::OpenedFile(const NativeName& name)
    : handle_(reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE)),
      refusal_(Open(name, handle_)) {}

OpenedFile::~OpenedFile() {
    if (Handle(handle_) != INVALID_HANDLE_VALUE) CloseHandle(Handle(handle_));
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

std::error_code OpenedFile::LastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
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
