// A theme's card in the gallery of every theme: the window drawn as the viewer draws it, scaled
// down, with the theme's [Skin] texts and its lint findings counted by severity.
#pragma once

#include <string>

#include "checks/theme_lint.h"
#include "pages/theme_image.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

std::string ThemeCard(const ThemeFolder& theme, const LintReport& lint, ImageEmbedder& images);

}  // namespace veneerkit::tool
