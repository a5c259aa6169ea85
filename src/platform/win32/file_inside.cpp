#include "platform/file_inside.h"

#include <windows.h>

#include <vector>

#include "platform/win32/final_path.h"
#include "platform/win32/long_path.h"
#include "platform/win32/open_for_query.h"
#include "platform/win32/unique_handle.h"

namespace veneerkit::platform {

namespace {

// Where an opened file lies, with every link and junction resolved: a volume and a path on it.
struct Location {
    ULONGLONG volume = 0;  // 0 when the path names its volume itself
    std::u16string path;
};

}  // namespace

// The folder's final path, kept; its volume and path on it are asked for again, by its name, only
// where a file's final path cannot be had.
struct FolderPlace {
    std::u16string folder;
    std::optional<Location> finalLocation;
};

namespace {

// The final path, its volume as a drive or share.
std::optional<Location> FinalLocationOf(HANDLE handle) {
    const std::optional<std::wstring> path = FinalPathOf(handle);
    if (!path) return std::nullopt;
    return Location{0, std::u16string(path->begin(), path->end())};
}

// The volume's serial number and the path on it, for any length; under Wine the volume query
// costs half a millisecond.
std::optional<Location> VolumePathOf(HANDLE handle) {
    FILE_ID_INFO id{};
    if (!GetFileInformationByHandleEx(handle, FileIdInfo, &id, sizeof id)) return std::nullopt;
    for (std::size_t units = MAX_PATH; units <= 2 * 32768; units *= 2) {
        std::vector<unsigned char> buffer(sizeof(FILE_NAME_INFO) + units * sizeof(wchar_t));
        auto* name = reinterpret_cast<FILE_NAME_INFO*>(buffer.data());
        if (GetFileInformationByHandleEx(handle, FileNameInfo, name,
                                         static_cast<DWORD>(buffer.size()))) {
            const auto* text = reinterpret_cast<const char16_t*>(name->FileName);
            return Location{id.VolumeSerialNumber,
                            std::u16string(text, name->FileNameLength / sizeof(wchar_t))};
        }
        if (GetLastError() != ERROR_MORE_DATA) return std::nullopt;
    }
    return std::nullopt;
}

bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return CompareStringOrdinal(reinterpret_cast<const wchar_t*>(a.data()),
                                static_cast<int>(a.size()),
                                reinterpret_cast<const wchar_t*>(b.data()),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool LiesInside(const Location& file, const Location& folder) {
    if (file.volume != folder.volume) return false;
    std::u16string_view prefix = folder.path;
    if (!prefix.empty() && prefix.back() == u'\\') prefix.remove_suffix(1);
    const std::u16string_view path = file.path;
    if (path.size() < prefix.size() || !EqualIgnoringCase(path.substr(0, prefix.size()), prefix))
        return false;
    return path.size() == prefix.size() || path[prefix.size()] == u'\\';
}

using Stamp = std::array<std::uint64_t, 4>;

// What GetFileAttributesExW shows of longPath: attributes, creation and write times, size; the
// last access time is left out, as reading moves it.
std::optional<Stamp> StampAt(const std::wstring& longPath) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (longPath.empty() || !GetFileAttributesExW(longPath.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    const auto time = [](FILETIME value) {
        return (std::uint64_t{value.dwHighDateTime} << 32) | value.dwLowDateTime;
    };
    return Stamp{data.dwFileAttributes, time(data.ftCreationTime), time(data.ftLastWriteTime),
                 (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow};
}

// A folder, or a file with bytes in it, is on disk: a device, pipe, FIFO or socket shows no size
// where its attributes can be read at all (Wine reads none, for it or a link to it). Only the rest
// need the opened file's type, which costs Wine a round trip to its server.
bool MayBeSpecial(const Stamp& stamp) {
    return !(stamp[0] & FILE_ATTRIBUTE_DIRECTORY) && stamp[3] == 0;
}

}  // namespace

std::shared_ptr<const FolderPlace> LocateFolder(const std::u16string& folder) {
    std::u16string name = folder.empty() ? u"." : folder;
    const UniqueFile inside = OpenForQuery(LongPathForm(name));
    if (!inside) return nullptr;
    return std::make_shared<const FolderPlace>(
        FolderPlace{std::move(name), FinalLocationOf(inside.get())});
}

std::optional<FileCheck> CheckFileInside(const FolderPlace& folder, const std::u16string& path) {
    const std::wstring longPath = LongPathForm(path);
    const std::optional<Stamp> stamp = StampAt(longPath);
    if (!stamp) return std::nullopt;
    FileCheck check{path, false, *stamp};
    const UniqueFile file = OpenForQuery(longPath);
    // Device names such as NUL or COM1 open in any folder, with any extension.
    if (!file || (MayBeSpecial(*stamp) && GetFileType(file.get()) != FILE_TYPE_DISK)) return check;
    // Both located the same way, so that the two paths compare.
    std::optional<Location> realFile =
        folder.finalLocation ? FinalLocationOf(file.get()) : std::nullopt;
    std::optional<Location> realFolder = folder.finalLocation;
    if (!realFile) {
        const UniqueFile inside = OpenForQuery(LongPathForm(folder.folder));
        realFile = VolumePathOf(file.get());
        realFolder = inside ? VolumePathOf(inside.get()) : std::nullopt;
    }
    check.inside = realFile && realFolder && LiesInside(*realFile, *realFolder);
    return check;
}

bool StillInPlace(const FileCheck& check) {
    return StampAt(LongPathForm(check.path)) == check.stamp;
}

}  // namespace veneerkit::platform
