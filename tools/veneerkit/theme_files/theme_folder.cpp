/*
 * Turns a display name or a folder name into a ThemeFolder, and lists the themes and modules found
 * on disk. The catalogue knows a theme by display name and the disk knows it by folder, so
 * FindThemeFolder tries one and then the other, while ListedName goes back from folder to display
 * name. Paths in a ThemeFolder carry no trailing separator, because ListedName finds its entry by
 * comparing whole strings.
 */
#include "theme_files/theme_folder.h"

#include "platform/platform.h"
#include "skin/current_theme.h"
#include "skin/normalize_name.h"
#include "theme/theme_catalogue.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

std::u16string WithoutTrailingSeparator(std::u16string folder) {
    if (!folder.empty() && folder.back() == platform::PathSeparator()) folder.pop_back();
    return folder;
}

std::u16string LastSegment(const std::u16string& folder) {
    const auto separator = folder.rfind(platform::PathSeparator());
    return separator == std::u16string::npos ? folder : folder.substr(separator + 1);
}

ThemeFolder FromFullPath(const std::u16string& folder) {
    // Trimmed before the name is cut out; a path that still ended in a separator would give an
    // empty name.
    const std::u16string trimmed = WithoutTrailingSeparator(folder);
    return {trimmed, LastSegment(trimmed)};
}

}  // namespace

std::u16string JoinPath(std::initializer_list<std::u16string_view> parts) {
    std::u16string path;
    for (const std::u16string_view part : parts) {
        // No separator is added while the path is still empty, so empty leading parts leave no
        // trace; an empty last part leaves a trailing separator.
        if (!path.empty()) path += platform::PathSeparator();
        path += part;
    }
    return path;
}

ThemeFolder FindThemeFolder(const std::u16string& theme) {
    const std::u16string skins = GetSkinsFolder();
    ThemeCatalogue catalogue;
    // Display names win: a theme listed under a name hides a folder that is called the same.
    if (catalogue.Contains(theme)) return FromFullPath(catalogue.FolderOf(theme));
    // The name is appended to the skins folder as it is, so it must be a single real segment: ".."
    // would lead to the parent, and an empty name to the skins folder itself.
    if (!theme.empty() && theme.find_first_of(u"\\/") == std::u16string::npos && theme != u"." &&
        theme != u".." && platform::IsDirectory(skins + theme))
        return {skins + theme, theme};
    throw ToolError(kExitUsage, "no theme and no theme folder is named " + Quoted(theme) + " in " +
                                    Quoted(skins));
}

std::u16string ListedThemeName(const std::u16string& theme) {
    if (theme.empty()) throw ToolError(kExitUsage, "the theme name is empty");
    // This throws when nothing has that name, so the error below concerns a folder that exists but
    // is not listed.
    const ThemeFolder folder = FindThemeFolder(theme);
    if (std::optional<std::u16string> name = ListedName(folder)) return std::move(*name);
    throw ToolError(kExitUsage, "the theme folder " + Quoted(folder.folder) +
                                    " is not listed as a theme (its common skin file gives no "
                                    "Description, or another folder lists that name first), so "
                                    "no host can select it");
}

ThemeFolder SelectedThemeFolder() {
    SkinContext context;
    // The context names no theme, which leaves the choice to the selection.
    const std::u16string folder = GetCurrentThemeFolder(context);
    if (folder.empty())
        throw ToolError(kExitNegative, "no theme is installed in " + Quoted(GetSkinsFolder()));
    return FromFullPath(folder);
}

std::vector<ThemeFolder> AllThemeFolders() {
    const std::u16string skins = GetSkinsFolder();
    const auto entries = platform::ListFolder(skins);
    // An unreadable skins folder is an error here, while ModuleFolders answers an unreadable theme
    // folder with an empty list.
    if (!entries) throw ToolError(kExitUsage, "cannot read the skins folder " + Quoted(skins));
    std::vector<ThemeFolder> themes;
    for (const std::u16string& entry : *entries) {
        if (entry == u"." || entry == u"..") continue;
        // This also drops plain files, which cannot contain a folder.
        if (platform::IsDirectory(JoinPath({skins + entry, u"common"})))
            themes.push_back({skins + entry, entry});
    }
    return themes;
}

std::optional<std::u16string> ListedName(const ThemeFolder& theme) {
    ThemeCatalogue catalogue;
    catalogue.Reload(true);
    for (const auto& [name, folder] : catalogue.entries())
        if (folder == theme.folder) return name;
    return std::nullopt;
}

std::vector<std::u16string> ModuleFolders(const ThemeFolder& theme) {
    std::vector<std::u16string> modules;
    const auto entries = platform::ListFolder(theme.folder + platform::PathSeparator());
    if (!entries) return modules;
    for (const std::u16string& entry : *entries) {
        // Compared in normalised form, so other spellings that normalise to common are skipped
        // too; the list keeps each entry as the disk spells it.
        if (entry == u"." || entry == u".." || NormalizeName(entry) == u"common") continue;
        const std::u16string folder = JoinPath({theme.folder, entry});
        if (platform::IsDirectory(folder) && platform::PathExists(JoinPath({folder, u"skin.ini"})))
            modules.push_back(entry);
    }
    return modules;
}

}  // namespace veneerkit::tool
