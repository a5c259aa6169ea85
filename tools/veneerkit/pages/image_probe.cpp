#include "pages/image_probe.h"

#include <climits>

// Only the header readers of the four types a page embeds, from memory; the decoders stay unused.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#include <stb/stb_image.h>

namespace veneerkit::tool {

namespace {

// The type by the file's first bytes, whatever its name says.
std::optional<ImageType> TypeOf(std::string_view bytes) {
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8)) return ImageType::png;
    if (bytes.substr(0, 3) == "\xFF\xD8\xFF") return ImageType::jpeg;
    if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a") return ImageType::gif;
    if (bytes.substr(0, 2) == "BM") return ImageType::bmp;
    return std::nullopt;
}

// The reader gives a bitmap stored top-down its negative height.
std::uint32_t Magnitude(int side) {
    return side < 0 ? 0u - static_cast<std::uint32_t>(side) : static_cast<std::uint32_t>(side);
}

}  // namespace

const char* MimeType(ImageType type) {
    switch (type) {
        case ImageType::png:
            return "image/png";
        case ImageType::jpeg:
            return "image/jpeg";
        case ImageType::gif:
            return "image/gif";
        case ImageType::bmp:
            return "image/bmp";
    }
    return "application/octet-stream";
}

std::optional<ImageFacts> ProbeImage(std::string_view bytes) {
    const std::optional<ImageType> type = TypeOf(bytes);
    if (!type || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    int width = 0;
    int height = 0;
    int channels = 0;
    if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                              static_cast<int>(bytes.size()), &width, &height, &channels) == 0)
        return std::nullopt;
    if (width == 0 || height == 0) return std::nullopt;
    return ImageFacts{*type, Magnitude(width), Magnitude(height)};
}

}  // namespace veneerkit::tool
