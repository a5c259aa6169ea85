/*
 * Reads INI files through the Windows profile functions, passing char16_t buffers as wchar_t,
 * since both are 16 bits wide here. The result counts the units copied, not the size needed, so a
 * caller has to recognise a cut answer by its closeness to capacity.
 */
#include <windows.h>

#include "platform/platform.h"

namespace veneerkit::platform {

namespace {

const wchar_t* Wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }

}  // namespace

std::uint32_t ReadProfileSectionNames(char16_t* buffer, std::uint32_t capacity, const std::u16string& path) {
    // The names arrive back to back, each ended by a NUL, with one more NUL after the last.
    return GetPrivateProfileSectionNamesW(reinterpret_cast<wchar_t*>(buffer), capacity, Wide(path));
}

std::uint32_t ReadProfileSection(const std::u16string& section, char16_t* buffer, std::uint32_t capacity,
                                 const std::u16string& path) {
    return GetPrivateProfileSectionW(Wide(section), reinterpret_cast<wchar_t*>(buffer), capacity, Wide(path));
}

std::uint32_t ReadProfileString(const std::u16string& section, const std::u16string& key, char16_t* buffer,
                                std::uint32_t capacity, const std::u16string& path) {
    return GetPrivateProfileStringW(Wide(section), Wide(key), L"", reinterpret_cast<wchar_t*>(buffer), capacity,
                                    Wide(path));
}

}  // namespace veneerkit::platform
