#include <windows.h>

#include <vector>

#include "platform/platform.h"
#include "platform/win32/final_path.h"
#include "platform/win32/long_path.h"
#include "platform/win32/open_for_query.h"
#include "platform/win32/unique_handle.h"

namespace veneerkit::platform {

namespace {

// GetFileAttributesW, which takes the long-path form, where PathIsDirectoryW and PathFileExistsW
// do not; they answer from the same attributes.
DWORD Attributes(const std::u16string& path) {
    if (path.empty()) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(LongPathForm(path).c_str());
}

// Where an opened file lies, with every link and junction resolved: a volume and a path on it.
struct Location {
    ULONGLONG volume = 0;  // 0 when the path names its volume itself
    std::u16string path;
};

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

}  // namespace

char16_t PathSeparator() {
    return u'\\';
}

std::u16string NativePath(std::u16string_view path) {
    return std::u16string(path);
}

std::optional<std::vector<std::u16string>> ListFolder(const std::u16string& folder) {
    WIN32_FIND_DATAW data{};
    const UniqueFind find(FindFirstFileW(LongPathForm(folder + u"*").c_str(), &data));
    if (!find) return std::nullopt;
    std::vector<std::u16string> names;
    do {
        names.emplace_back(reinterpret_cast<const char16_t*>(data.cFileName));
    } while (FindNextFileW(find.get(), &data));
    return names;
}

bool IsDirectory(const std::u16string& path) {
    const DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool PathExists(const std::u16string& path) {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

std::optional<std::u16string> FindFileInside(const std::u16string& folder,
                                             const std::u16string& path) {
    if (path.empty()) return std::nullopt;
    const UniqueFile file = OpenForQuery(LongPathForm(path));
    // Device names such as NUL or COM1 open in any folder, with any extension.
    if (!file || GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
    const UniqueFile inside = OpenForQuery(LongPathForm(folder.empty() ? u"." : folder));
    if (!inside) return std::nullopt;
    // Both located the same way, so that the two paths compare.
    std::optional<Location> realFile = FinalLocationOf(file.get());
    std::optional<Location> realFolder = realFile ? FinalLocationOf(inside.get()) : std::nullopt;
    if (!realFile || !realFolder) {
        realFile = VolumePathOf(file.get());
        realFolder = VolumePathOf(inside.get());
    }
    if (!realFile || !realFolder || !LiesInside(*realFile, *realFolder)) return std::nullopt;
    return path;
}

}  // namespace veneerkit::platform
