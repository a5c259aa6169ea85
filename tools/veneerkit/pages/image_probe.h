// An image file told by its first bytes, not by its name, with the pixel size from its header.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace veneerkit::tool {

enum class ImageType { png, jpeg, gif, bmp };

struct ImageFacts {
    ImageType type = ImageType::png;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// "image/png" and so on.
const char* MimeType(ImageType type);

// Nothing when the bytes are none of the four types, or their header is cut short or gives no
// pixels.
std::optional<ImageFacts> ProbeImage(std::string_view bytes);

}  // namespace veneerkit::tool
