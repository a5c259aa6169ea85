/*
 * Finds an image's type and pixel size from its leading bytes without decoding it. ProbeImage
 * picks a format by signature and hands the bytes to that format's probe, which checks the length
 * before it reads at fixed offsets or, for JPEG, walks the segments. Data that is cut short,
 * malformed or of zero size gives nothing.
 */
#include "image_probe.h"

namespace veneerkit::tool {

namespace {

// Goes through unsigned char because a plain char may be signed, and 0xFF would then widen to
// 0xFFFFFFFF. Callers check the bounds.
std::uint32_t Byte(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// The bytes 01 02 give 0x0102, which is 258.
std::uint32_t BigEndian16(std::string_view bytes, std::size_t at) {
    return Byte(bytes, at) << 8 | Byte(bytes, at + 1);
}

std::uint32_t BigEndian32(std::string_view bytes, std::size_t at) {
    return BigEndian16(bytes, at) << 16 | BigEndian16(bytes, at + 2);
}

// The bytes 02 01 give 258, the lower byte coming first.
std::uint32_t LittleEndian16(std::string_view bytes, std::size_t at) {
    return Byte(bytes, at) | Byte(bytes, at + 1) << 8;
}

std::uint32_t LittleEndian32(std::string_view bytes, std::size_t at) {
    return LittleEndian16(bytes, at) | LittleEndian16(bytes, at + 2) << 16;
}

// A bitmap stored bottom-up has a negative height.
std::uint32_t Magnitude(std::uint32_t twosComplement) {
    // For -100, stored as 0xFFFFFF9C, the inverse is 99 and adding one gives 100. Unsigned
    // arithmetic keeps even 0x80000000 from overflowing.
    return twosComplement & 0x80000000u ? ~twosComplement + 1 : twosComplement;
}

std::optional<ImageFacts> Facts(ImageType type, std::uint32_t width, std::uint32_t height) {
    if (width == 0 || height == 0) return std::nullopt;
    return ImageFacts{type, width, height};
}

std::optional<ImageFacts> ProbePng(std::string_view bytes) {
    // The signature takes 8 bytes and the chunk length 4, so the chunk type is at 12, the width at
    // 16 and the height at 20, ending at 24.
    if (bytes.size() < 24 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
    return Facts(ImageType::png, BigEndian32(bytes, 16), BigEndian32(bytes, 20));
}

std::optional<ImageFacts> ProbeGif(std::string_view bytes) {
    if (bytes.size() < 10) return std::nullopt;
    return Facts(ImageType::gif, LittleEndian16(bytes, 6), LittleEndian16(bytes, 8));
}

std::optional<ImageFacts> ProbeBmp(std::string_view bytes) {
    // The 14-byte file header and the smallest info header of 12 bytes make 26, which is also
    // where the 32-bit height ends.
    if (bytes.size() < 26) return std::nullopt;
    // The oldest header keeps 16-bit sizes; every later one 32-bit sizes.
    if (LittleEndian32(bytes, 14) == 12)
        return Facts(ImageType::bmp, LittleEndian16(bytes, 18), LittleEndian16(bytes, 20));
    return Facts(ImageType::bmp, Magnitude(LittleEndian32(bytes, 18)),
                 Magnitude(LittleEndian32(bytes, 22)));
}

// The three values left out lie in the same range but mark other segments, which hold no size.
bool IsStartOfFrame(std::uint32_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Walks the markers to the first start of frame, which holds the size.
std::optional<ImageFacts> ProbeJpeg(std::string_view bytes) {
    // Starts after the two bytes of the start-of-image marker, which the signature test has
    // matched.
    std::size_t at = 2;
    while (at < bytes.size()) {
        // Each segment must begin with 0xFF; the loop below also skips repeated 0xFF bytes, which
        // are allowed as filler.
        if (Byte(bytes, at) != 0xFF) return std::nullopt;
        while (at < bytes.size() && Byte(bytes, at) == 0xFF) ++at;
        if (at >= bytes.size()) return std::nullopt;
        const std::uint32_t marker = Byte(bytes, at++);
        // Markers without a length.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) continue;
        // At the end of the image or the start of the scan data no frame header can follow, so the
        // search stops.
        if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.size()) return std::nullopt;
        const std::uint32_t length = BigEndian16(bytes, at);
        // The length counts its own two bytes, so a smaller one is malformed.
        if (length < 2) return std::nullopt;
        if (IsStartOfFrame(marker)) {
            if (length < 7 || at + 7 > bytes.size()) return std::nullopt;
            // After the length come one byte of precision, then the height, then the width.
            return Facts(ImageType::jpeg, BigEndian16(bytes, at + 5), BigEndian16(bytes, at + 3));
        }
        at += length;
    }
    return std::nullopt;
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
    // Reached only by a value outside the enumerators above.
    return "application/octet-stream";
}

// Input shorter than a signature just fails to match, since substr cuts at the end.
std::optional<ImageFacts> ProbeImage(std::string_view bytes) {
    if (bytes.substr(0, 8) == std::string_view("\x89PNG\r\n\x1A\n", 8)) return ProbePng(bytes);
    if (bytes.substr(0, 3) == "\xFF\xD8\xFF") return ProbeJpeg(bytes);
    if (bytes.substr(0, 6) == "GIF87a" || bytes.substr(0, 6) == "GIF89a") return ProbeGif(bytes);
    if (bytes.substr(0, 2) == "BM") return ProbeBmp(bytes);
    return std::nullopt;
}

}  // namespace veneerkit::tool
