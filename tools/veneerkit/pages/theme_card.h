// A theme's card in the gallery of every theme: the window drawn as the viewer draws it, scaled
// down, with the theme's [Skin] texts, its lint findings counted by severity and its worst
// contrast.
#pragma once

#include <string>

#include "checks/theme_lint.h"
#include "checks/theme_schema.h"
#include "pages/theme_image.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

// With a schema, the pair of colours that stands out least, as lint's contrast check measures it.
std::string ThemeCard(const ThemeFolder& theme, const LintReport& lint, const ThemeSchema* schema,
                      ImageEmbedder& images);

}  // namespace veneerkit::tool
