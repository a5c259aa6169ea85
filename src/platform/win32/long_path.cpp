#include "platform/win32/long_path.h"

#include <windows.h>

#include <string_view>

namespace veneerkit::platform {

namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kDevicePrefix = L"\\\\.\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

bool StartsWith(std::wstring_view text, std::wstring_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// GetFullPathNameW answers the size it needs, NUL included, when the buffer is too small.
std::wstring FullPathName(const std::wstring& path) {
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length == 0) return {};
        if (length < full.size()) {
            full.resize(length);
            return full;
        }
        full.assign(length, L'\0');
    }
}

}  // namespace

std::wstring LongPathForm(const std::u16string& path) {
    std::wstring given(path.begin(), path.end());
    if (given.empty() || StartsWith(given, kLongPrefix) || StartsWith(given, kDevicePrefix)) return given;
    const std::wstring full = FullPathName(given);
    if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return std::wstring(kLongPrefix) + full;
    if (StartsWith(full, L"\\\\") && !StartsWith(full, kLongPrefix) && !StartsWith(full, kDevicePrefix))
        return std::wstring(kLongUncPrefix) + full.substr(2);
    return given;
}

}  // namespace veneerkit::platform
