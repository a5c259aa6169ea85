// The layout boxes of a part, drawn to scale as SVG.
#pragma once

#include <string>
#include <vector>

#include "pages/theme_preview.h"

namespace veneerkit::tool {

struct LayoutHtml {
    std::string html;
    bool wide = false;  // the drawing wants more room than a card has
};

// An SVG element; a box that fits inside a larger one (its window) is drawn at its position in
// that box, and labelled where its label crosses no border. Then a list of the boxes the drawing
// does not name: those without area, those too small for a label (or named by a number), and the
// smallest of very many, which are not drawn. Empty when there are no boxes.
LayoutHtml LayoutSvg(const std::vector<PreviewBox>& boxes);

}  // namespace veneerkit::tool
