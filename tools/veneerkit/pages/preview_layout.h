// The layout boxes of a part, drawn to scale as SVG.
#pragma once

#include <string>
#include <vector>

#include "pages/theme_preview.h"

namespace veneerkit::tool {

// An SVG element; a box that fits inside a larger one (its window) is drawn at its position in
// that box. Boxes without area are listed instead. Empty when there are no boxes.
std::string LayoutSvg(const std::vector<PreviewBox>& boxes);

}  // namespace veneerkit::tool
