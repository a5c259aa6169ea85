// The theme folders of the skins folder, found by display name or folder name.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veneerkit::tool {

struct ThemeFolder {
    std::u16string folder;  // full path, without a trailing separator
    std::u16string name;    // its sub-folder name in the skins folder
};

// The parts joined by the library's separator.
std::u16string JoinPath(std::initializer_list<std::u16string_view> parts);

// The theme of that display name, else the sub-folder of that name; a ToolError with the usage
// status when there is neither.
ThemeFolder FindThemeFolder(const std::u16string& theme);
// The display name the catalogue lists the theme of that display name or folder name under, which
// a host can select; a ToolError with the usage status when there is none.
std::u16string ListedThemeName(const std::u16string& theme);
// The theme a host would load now: the selected one, else the first installed; a ToolError when
// none is installed.
ThemeFolder SelectedThemeFolder();
// Every sub-folder of the skins folder that has a common folder, listed or not.
std::vector<ThemeFolder> AllThemeFolders();
// The display name the catalogue lists the folder under; nothing when it is not listed.
std::optional<std::u16string> ListedName(const ThemeFolder& theme);
// The theme's sub-folders, other than common, that hold a skin file: its modules.
std::vector<std::u16string> ModuleFolders(const ThemeFolder& theme);

}  // namespace veneerkit::tool
