#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/file_handle.h"
#include "platform/win32/find_handle.h"
#include "platform/win32/long_path.h"

namespace veneerkit::platform {

namespace {

// GetFileAttributesW, which takes the long-path form, where PathIsDirectoryW and PathFileExistsW
// do not; they answer from the same attributes.
DWORD Attributes(const std::u16string& path) {
    if (path.empty()) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(LongPathForm(path).c_str());
}

// The path of the opened file with every link and junction resolved.
std::optional<std::u16string> FinalPath(HANDLE handle) {
    std::u16string buffer(MAX_PATH, u'\0');
    for (;;) {
        const DWORD capacity = static_cast<DWORD>(buffer.size());
        const DWORD length = GetFinalPathNameByHandleW(handle, reinterpret_cast<wchar_t*>(buffer.data()), capacity,
                                                       FILE_NAME_NORMALIZED);
        if (length == 0) return std::nullopt;
        if (length < capacity) {
            buffer.resize(length);
            return buffer;
        }
        // Too small: the length asked for counts the NUL.
        buffer.assign(length, u'\0');
    }
}

std::optional<std::u16string> RealPath(const std::u16string& path, bool diskOnly) {
    const UniqueFileHandle handle = OpenForQuery(LongPathForm(path));
    if (!handle) return std::nullopt;
    // Device names such as NUL or COM1 open in any folder, with any extension.
    if (diskOnly && GetFileType(handle.get()) != FILE_TYPE_DISK) return std::nullopt;
    return FinalPath(handle.get());
}

bool LiesInside(const std::u16string& path, std::u16string folder) {
    if (!folder.empty() && folder.back() != u'\\') folder += u'\\';
    return path.size() + 1 == folder.size() ? folder.compare(0, path.size(), path) == 0
                                            : path.compare(0, folder.size(), folder) == 0;
}

}  // namespace

char16_t PathSeparator() { return u'\\'; }

std::u16string NativePath(std::u16string_view path) { return std::u16string(path); }

std::optional<std::vector<std::u16string>> ListFolder(const std::u16string& folder) {
    WIN32_FIND_DATAW data{};
    const UniqueFind find = FindFirst(LongPathForm(folder + u"*"), data);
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

bool PathExists(const std::u16string& path) { return Attributes(path) != INVALID_FILE_ATTRIBUTES; }

std::optional<std::u16string> FindFileInside(const std::u16string& folder, const std::u16string& path) {
    if (path.empty()) return std::nullopt;
    const std::optional<std::u16string> realFile = RealPath(path, true);
    if (!realFile) return std::nullopt;
    const std::optional<std::u16string> realFolder = RealPath(folder.empty() ? u"." : folder, false);
    if (!realFolder || !LiesInside(*realFile, *realFolder)) return std::nullopt;
    return path;
}

}  // namespace veneerkit::platform
