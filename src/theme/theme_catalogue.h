// The installed themes: sub-folders of the skins folder whose common skin.ini gives a display name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "skin/skin_context.h"

namespace veneerkit {

// Folder of the host executable, up to and including its last separator; empty when unknown.
std::u16string GetHostExeFolder();
// The skins folder, ending in a separator: "skins" beside the host executable, unless a host
// tool chose another with SetSkinsFolder.
std::u16string GetSkinsFolder();
// Makes every later scan use folder (a separator is added when it lacks one); empty restores
// the default.
void SetSkinsFolder(std::u16string folder);

// Rebuilds the context's catalogue from the sub-folders of skinsFolder.
void ScanThemes(SkinContext& context, const std::u16string& skinsFolder);
// The named theme's folder with a trailing separator; the first theme's for an unknown name;
// empty when none is installed.
std::u16string GetThemeFolder(SkinContext& context, std::u16string_view displayName);
std::u16string GetCurrentThemeFolder(SkinContext& context);

void LoadAllThemeAndPath(SkinContext& context, int forceReload);
std::size_t GetAllThemesCount(SkinContext& context);
// Texts stored in the catalogue entry; empty for an index out of range.
const std::u16string& GetThemeNameByIndex(SkinContext& context, int index);
const std::u16string& GetThemePathByIndex(SkinContext& context, int index);
const std::u16string& GetAllThemesName(SkinContext& context, std::u16string_view separator);
const std::u16string& GetThemePath(SkinContext& context, std::u16string_view displayName);
int ThemeExists(SkinContext& context, std::u16string_view displayName);

}  // namespace veneerkit
