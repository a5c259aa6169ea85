// The preview pages: HTML text in, from theme folders; every theme text in them escaped.
#pragma once

#include <string>
#include <vector>

#include "checks/schema_basis.h"
#include "pages/theme_image.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

// One theme: its [Skin] keys and lint summary, its palette, and a part for common and for each
// module folder with every section a module sees.
// A schema basis, when given, tells lint and the page what each key is, and the page says what
// lint checked against.
std::string ThemePreviewPage(const ThemeFolder& theme, ImageEmbedder& images,
                             SchemaBasis* schemas = nullptr);
// The themes side by side: a row for each key any of them sets, a column for each theme.
std::string ThemeComparisonPage(const std::vector<ThemeFolder>& themes, ImageEmbedder& images,
                                SchemaBasis* schemas = nullptr);

}  // namespace veneerkit::tool
