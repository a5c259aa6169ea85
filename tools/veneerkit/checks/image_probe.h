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
// "PNG" and so on, as a person names the type.
const char* TypeName(ImageType type);

// Nothing when the bytes are none of the four types, or their header is cut short or gives no
// pixels.
std::optional<ImageFacts> ProbeImage(std::string_view bytes);

// An image of more pixels is not decoded: its pixels alone would take 16 MB.
inline constexpr std::uint64_t kDecodedPixelLimit = 2048u * 2048u;

struct DecodedImage {
    ImageFacts facts;
    std::uint32_t meanRgb = 0;  // 0xRRGGBB: the pixels' mean, each weighed by its opacity
};

// The image decoded whole, as a host's decoder would: nothing when the bytes are none of the four
// types, their data is damaged or cut short, or the image has more than kDecodedPixelLimit
// pixels.
std::optional<DecodedImage> DecodeImage(std::string_view bytes);

// Whether DecodeImage gives the image, without working out its mean.
bool DecodesWhole(std::string_view bytes);

}  // namespace veneerkit::tool
