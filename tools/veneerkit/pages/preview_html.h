// The pieces both preview pages draw values with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "pages/theme_image.h"

namespace veneerkit::tool {

// A row's key name, in a cell that never breaks a word of it (a word longer than any real key
// wraps).
std::string KeyCell(std::u16string_view key);
// A square of the colour, then its "#RRGGBB" unless the value already reads so.
std::string SwatchHtml(std::uint32_t rgb, std::u16string_view value);
// The embedded image with its pixel size, or why it is not shown. The image itself is drawn from
// the page's image store, where its bytes are once however often it is shown.
std::string ImageHtml(const ThemeImage& image);
// The id of the image store's image of that index, which <use href="#..."> draws.
std::string ImageId(std::size_t index);
// The image store: every image the page shows, once each; empty when there is none.
std::string ImageStoreHtml(const ImageEmbedder& images);

}  // namespace veneerkit::tool
