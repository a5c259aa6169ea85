#include <windows.h>
#include <shlwapi.h>

#include <memory>
#include <type_traits>

#include "platform/platform.h"

namespace veneerkit::platform {

namespace {

struct FindCloser {
    void operator()(HANDLE find) const { FindClose(find); }
};
using UniqueFind = std::unique_ptr<std::remove_pointer_t<HANDLE>, FindCloser>;

const wchar_t* Wide(const std::u16string& text) {
    return reinterpret_cast<const wchar_t*>(text.c_str());
}

}  // namespace

char16_t PathSeparator() { return u'\\'; }

std::u16string NativePath(std::u16string_view path) { return std::u16string(path); }

std::optional<std::vector<std::u16string>> ListFolder(const std::u16string& folder) {
    const std::u16string pattern = folder + u"*";
    WIN32_FIND_DATAW data{};
    HANDLE first = FindFirstFileW(Wide(pattern), &data);
    if (first == INVALID_HANDLE_VALUE) return std::nullopt;
    UniqueFind find(first);
    std::vector<std::u16string> names;
    do {
        names.emplace_back(reinterpret_cast<const char16_t*>(data.cFileName));
    } while (FindNextFileW(find.get(), &data));
    return names;
}

bool IsDirectory(const std::u16string& path) { return PathIsDirectoryW(Wide(path)) != FALSE; }

bool PathExists(const std::u16string& path) { return PathFileExistsW(Wide(path)) != FALSE; }

}  // namespace veneerkit::platform
