#include "theme/theme_catalogue.h"

#include <iterator>

#include "ini/ini_reader.h"
#include "platform/platform.h"
#include "theme/skins_folder_listing.h"
#include "theme/theme_selection.h"

namespace veneerkit {

namespace {

const std::u16string kEmpty;

std::u16string& SkinsFolderChoice() {
    static std::u16string folder;
    return folder;
}

void FillWhenEmpty(SkinContext& context) {
    if (context.themeFolders.empty()) ScanThemes(context, GetSkinsFolder());
}

const ThemeFolderMap::value_type* EntryAt(SkinContext& context, int index) {
    FillWhenEmpty(context);
    if (index < 0 || static_cast<std::size_t>(index) >= context.themeFolders.size()) return nullptr;
    return &*std::next(context.themeFolders.begin(), index);
}

}  // namespace

std::u16string GetHostExeFolder() {
    const std::u16string path = platform::ExecutablePath();
    const auto last = path.rfind(platform::PathSeparator());
    return last == std::u16string::npos ? std::u16string() : path.substr(0, last + 1);
}

std::u16string GetSkinsFolder() {
    const std::u16string& chosen = SkinsFolderChoice();
    if (!chosen.empty()) return chosen;
    return GetHostExeFolder() + u"skins" + platform::PathSeparator();
}

void SetSkinsFolder(std::u16string folder) {
    folder = platform::NativePath(folder);
    if (!folder.empty() && folder.back() != platform::PathSeparator())
        folder += platform::PathSeparator();
    SkinsFolderChoice() = std::move(folder);
}

void ScanThemes(SkinContext& context, const std::u16string& skinsFolder) {
    context.themeFolders.clear();
    const auto names = ListSkinsFolder(skinsFolder);
    if (!names) return;
    const char16_t separator = platform::PathSeparator();
    const std::u16string markerTail =
        std::u16string(1, separator) + u"common" + separator + u"skin.ini";
    IniReader reader;
    // Filled aside, so that a scan that runs out of memory leaves the catalogue empty, to be
    // scanned again, rather than short of themes for good.
    ThemeFolderMap themes;
    // The search's first entry is the folder's own "."; the rest, ".." included, are examined.
    for (auto name = std::next(names->begin(), names->empty() ? 0 : 1); name != names->end();
         ++name) {
        // A listed name is one path component. Where the OS allows a "\" in it (POSIX), it would
        // be split again on the way back to the OS, and "..\outside" would leave the folder.
        if (name->find_first_of(u"\\/") != std::u16string::npos) continue;
        std::u16string candidate = skinsFolder + *name;
        // A file, or a folder without the marker file, reads no name: one read tells all.
        const std::u16string marker = candidate + markerTail;
        const std::u16string& displayName = reader.ReadValue(u"Description", u"Skin", marker);
        if (displayName.empty()) continue;
        themes.insert_or_assign(displayName, std::move(candidate));
    }
    context.themeFolders.swap(themes);
}

std::u16string GetThemeFolder(SkinContext& context, std::u16string_view displayName) {
    FillWhenEmpty(context);
    if (context.themeFolders.empty()) return {};
    const auto found = context.themeFolders.find(displayName);
    const auto& entry =
        found != context.themeFolders.end() ? *found : *context.themeFolders.begin();
    return entry.second + platform::PathSeparator();
}

std::u16string GetCurrentThemeFolder(SkinContext& context) {
    return GetThemeFolder(context, GetCurrentThemeName(context, 0));
}

void LoadAllThemeAndPath(SkinContext& context, int forceReload) {
    if (forceReload != 0 || context.themeFolders.empty()) ScanThemes(context, GetSkinsFolder());
}

std::size_t GetAllThemesCount(SkinContext& context) {
    FillWhenEmpty(context);
    return context.themeFolders.size();
}

const std::u16string& GetThemeNameByIndex(SkinContext& context, int index) {
    const auto* entry = EntryAt(context, index);
    return entry == nullptr ? kEmpty : entry->first;
}

const std::u16string& GetThemePathByIndex(SkinContext& context, int index) {
    const auto* entry = EntryAt(context, index);
    return entry == nullptr ? kEmpty : entry->second;
}

const std::u16string& GetAllThemesName(SkinContext& context, std::u16string_view separator) {
    FillWhenEmpty(context);
    context.themeListResult.clear();
    for (const auto& [name, folder] : context.themeFolders) {
        if (!context.themeListResult.empty()) context.themeListResult += separator;
        context.themeListResult += name;
    }
    return context.themeListResult;
}

const std::u16string& GetThemePath(SkinContext& context, std::u16string_view displayName) {
    context.themePathResult = GetThemeFolder(context, displayName);
    return context.themePathResult;
}

int ThemeExists(SkinContext& context, std::u16string_view displayName) {
    FillWhenEmpty(context);
    return context.themeFolders.find(displayName) != context.themeFolders.end() ? 1 : 0;
}

}  // namespace veneerkit
