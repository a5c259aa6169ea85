// The pieces both preview pages draw values with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pages/theme_image.h"

namespace veneerkit::tool {

// A square of the colour, then its "#RRGGBB" unless the value already reads so.
std::string SwatchHtml(std::uint32_t rgb, std::u16string_view value);
// The embedded image with its pixel size, or why it is not shown.
std::string ImageHtml(const ThemeImage& image);

}  // namespace veneerkit::tool
