// The frame of the tool's HTML pages: one self-contained file whose policy lets nothing load and
// nothing run but the page's own style and filter script.
#pragma once

#include <string>
#include <string_view>

namespace veneerkit::tool {

// title and body are HTML already, every theme text in them escaped.
std::string HtmlPage(std::string_view title, std::string_view body);

// The filter box; the filter script shows it and hides the rows (elements with class "row") whose
// text does not hold what is typed.
std::string FilterBox();

}  // namespace veneerkit::tool
