#include "checks/image_probe.h"

#include <climits>
#include <memory>

// Only the readers of the four types a page embeds and a host decodes, from memory.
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

const char* TypeName(ImageType type) {
    switch (type) {
        case ImageType::png:
            return "PNG";
        case ImageType::jpeg:
            return "JPEG";
        case ImageType::gif:
            return "GIF";
        case ImageType::bmp:
            return "BMP";
    }
    return "";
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

namespace veneerkit::tool {

namespace {

struct Pixels {
    ImageFacts facts;
    std::unique_ptr<stbi_uc, void (*)(void*)> data{nullptr, stbi_image_free};
    int width = 0;
    int height = 0;
};

// The pixels, channels as wanted (0: as the file stores them), when the image is within
// kDecodedPixelLimit and its data decodes whole.
std::optional<Pixels> DecodePixels(std::string_view bytes, int wantedChannels) {
    const std::optional<ImageFacts> facts = ProbeImage(bytes);
    if (!facts || std::uint64_t{facts->width} * facts->height > kDecodedPixelLimit)
        return std::nullopt;
    Pixels pixels{*facts};
    int channels = 0;
    pixels.data.reset(stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                            static_cast<int>(bytes.size()), &pixels.width,
                                            &pixels.height, &channels, wantedChannels));
    if (!pixels.data) return std::nullopt;
    return pixels;
}

}  // namespace

bool DecodesWhole(std::string_view bytes) {
    // The reader refuses damaged data before it converts channels, so the stored ones tell as
    // well, without the copy.
    return DecodePixels(bytes, 0).has_value();
}

std::optional<DecodedImage> DecodeImage(std::string_view bytes) {
    constexpr int kRgba = 4;
    const std::optional<Pixels> pixels = DecodePixels(bytes, kRgba);
    if (!pixels) return std::nullopt;
    std::uint64_t sums[3] = {0, 0, 0};
    std::uint64_t opacity = 0;
    const std::size_t count =
        static_cast<std::size_t>(pixels->width) * static_cast<std::size_t>(pixels->height);
    for (std::size_t i = 0; i < count; ++i) {
        const stbi_uc* pixel = pixels->data.get() + i * kRgba;
        for (int c = 0; c < 3; ++c) sums[c] += std::uint64_t{pixel[c]} * pixel[3];
        opacity += pixel[3];
    }
    DecodedImage decoded{pixels->facts, 0};
    if (opacity != 0)
        for (int c = 0; c < 3; ++c)
            decoded.meanRgb = decoded.meanRgb << 8 |
                              static_cast<std::uint32_t>((sums[c] + opacity / 2) / opacity);
    return decoded;
}

}  // namespace veneerkit::tool
