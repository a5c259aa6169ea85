/*
 * Answers questions about paths and folders through Win32 calls that are given the long-path form
 * of the name, and keeps no state between calls.
 */
#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/long_path.h"
#include "platform/win32/unique_handle.h"

namespace veneerkit::platform {

namespace {

// GetFileAttributesW, which takes the long-path form, where PathIsDirectoryW and PathFileExistsW
// do not; they answer from the same attributes.
DWORD Attributes(const std::u16string& path) {
    if (path.empty()) return INVALID_FILE_ATTRIBUTES;
    return GetFileAttributesW(LongPathForm(path).c_str());
}

}  // namespace

char16_t PathSeparator() {
    return u'\\';
}

std::u16string NativePath(std::u16string_view path) {
    return std::u16string(path);
}

// The folder must end in a separator, since only "*" is appended to it. The names may include "."
// and "..", which are not filtered out.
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
    // The invalid value has every bit set, so it would pass the folder test if it were not ruled
    // out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool PathExists(const std::u16string& path) {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace veneerkit::platform
