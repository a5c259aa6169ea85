/*
 * Turns an argument into a theme's display name, asking the library for that name first and only
 * then comparing the last part of each listed theme's path, so a display name wins over another
 * theme's folder name.
 */
#include "theme_argument.h"

#include <veneerkit/veneerkit.h>
#include <windows.h>

namespace viewer {

std::optional<std::wstring> ThemeNamedBy(const std::wstring& argument) {
    if (ThemeExists(argument.c_str())) return argument;
    const auto count = static_cast<int>(GetAllThemesCount());
    for (int index = 0; index < count; ++index) {
        const std::wstring folder = GetThemePathByIndex(index);
        const std::size_t separator = folder.find_last_of(L"\\/");
        const std::wstring folderName =
            separator == std::wstring::npos ? folder : folder.substr(separator + 1);
        // Folder names are told apart as Windows tells them, without regard to case.
        if (CompareStringOrdinal(folderName.c_str(), -1, argument.c_str(), -1, TRUE) == CSTR_EQUAL)
            return std::wstring(GetThemeNameByIndex(index));
    }
    return std::nullopt;
}

}  // namespace viewer
