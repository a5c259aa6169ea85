/*
 * Converts paths between the ordinary and the prefixed form from their text and what
 * GetFullPathNameW answers; no file is opened. LongPathForm serves paths on their way into the
 * file functions, OrdinaryPathForm those on their way out, and both give back unchanged what they
 * don't recognise.
 */
#include "platform/win32/long_path.h"

#include <windows.h>

#include <string_view>

namespace veneerkit::platform {

namespace {

constexpr std::u16string_view kLongPrefix = u"\\\\?\\";
constexpr std::u16string_view kLongUncPrefix = u"\\\\?\\UNC\\";
constexpr std::u16string_view kDevicePrefix = u"\\\\.\\";
constexpr std::u16string_view kUncPrefix = u"\\\\";

bool StartsWith(std::u16string_view text, std::u16string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// The first unit is not checked. "C:x" fails, having no backslash after the colon.
bool IsDrivePath(std::u16string_view path) {
    return path.size() >= 3 && path[1] == u':' && path[2] == u'\\';
}

// GetFullPathNameW answers the size it needs, NUL included, when the buffer is too small.
std::u16string FullPathName(const std::u16string& path) {
    std::u16string full(MAX_PATH, u'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(reinterpret_cast<const wchar_t*>(path.c_str()),
                                              static_cast<DWORD>(full.size()),
                                              reinterpret_cast<wchar_t*>(full.data()), nullptr);
        if (length == 0) return {};
        // A length below the size is a success and leaves out the NUL. A path of 300 units first
        // gives 301, the buffer grows to that, and the next call gives 300.
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.assign(length, u'\0');
    }
}

std::wstring Wide(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

}  // namespace

std::wstring LongPathForm(const std::u16string& path) {
    if (path.empty() || StartsWith(path, kLongPrefix) || StartsWith(path, kDevicePrefix))
        return Wide(path);
    const std::u16string full = FullPathName(path);
    if (IsDrivePath(full)) return Wide(kLongPrefix) + Wide(full);
    // Both excluded prefixes also begin with two backslashes and would pass for a share.
    if (StartsWith(full, kUncPrefix) && !StartsWith(full, kLongPrefix) &&
        !StartsWith(full, kDevicePrefix))
        return Wide(kLongUncPrefix) + Wide(std::u16string_view(full).substr(kUncPrefix.size()));
    return Wide(path);
}

std::u16string OrdinaryPathForm(std::u16string path) {
    if (StartsWith(path, kLongUncPrefix)) return path.replace(0, kLongUncPrefix.size(), kUncPrefix);
    // Other prefixed paths, such as those naming a volume, have no drive form to return to.
    if (StartsWith(path, kLongPrefix) &&
        IsDrivePath(std::u16string_view(path).substr(kLongPrefix.size())))
        return path.erase(0, kLongPrefix.size());
    return path;
}

}  // namespace veneerkit::platform
