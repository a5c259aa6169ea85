/*
 * Binds --theme to a string owned by the caller, which must outlive parsing, and later resolves
 * that string to a display name.
 */
#include "cli/queried_theme.h"

#include "theme_files/theme_folder.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

void AddThemeOption(CLI::App& command, std::string& theme) {
    command.add_option("--theme", theme,
                       "the theme to read, by display name or folder name, instead of the "
                       "selected one; the store is left as it is");
}

std::u16string QueriedThemeName(const std::string& theme) {
    // An omitted --theme and an empty one are treated alike.
    if (theme.empty()) return {};
    return ListedThemeName(platform::DecodeUtf8(theme));
}

}  // namespace veneerkit::tool
