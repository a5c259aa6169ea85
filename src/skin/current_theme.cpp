/*
 * Keeps the theme name in the context, so folder lookups reach the store only while no name is
 * cached.
 */
#include "skin/current_theme.h"

#include "theme/theme_selection.h"

namespace veneerkit {

const std::u16string& GetCurrentThemeName(SkinContext& context, bool refresh) {
    // An empty stored name never counts as cached and is read again.
    if (context.themeName.empty() || refresh) {
        context.storedThemeName = ReadStoredThemeName();
        context.themeName = context.storedThemeName;
    }
    return context.themeName;
}

std::u16string GetCurrentThemeFolder(SkinContext& context) {
    return context.themes.FolderOf(GetCurrentThemeName(context, false));
}

}  // namespace veneerkit
