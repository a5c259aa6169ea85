/*
 * Builds a PNG file in memory from three chunks: SolidPng lays out the header and the rows, zlib
 * packs the rows, and AppendChunk frames each part.
 */
#include "package/solid_png.h"

#include <zlib.h>

#include <new>

namespace veneerkit::tool {

namespace {

// Most significant byte first, as PNG stores its integers: 258 becomes 00 00 01 02.
void AppendBigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// The length counts the data alone, while the CRC covers type and data, hence the joined string.
// The type must have four characters.
void AppendChunk(std::string& out, const char* type, const std::string& data) {
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    AppendBigEndian(out, static_cast<std::uint32_t>(crc32_z(
                             0, reinterpret_cast<const Bytef*>(typed.data()), typed.size())));
}

}  // namespace

std::string SolidPng(std::uint32_t width, std::uint32_t height, std::uint32_t rgb) {
    std::string header;
    AppendBigEndian(header, width);
    AppendBigEndian(header, height);
    // The explicit length keeps the NUL bytes, at which a plain C string would end.
    header +=
        std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    // Each row: filter type 0, then the pixels.
    std::string row(1, '\0');
    for (std::uint32_t x = 0; x < width; ++x) {
        row += static_cast<char>((rgb >> 16) & 0xFF);
        row += static_cast<char>((rgb >> 8) & 0xFF);
        row += static_cast<char>(rgb & 0xFF);
    }
    std::string pixels;
    for (std::uint32_t y = 0; y < height; ++y) pixels += row;
    // Room for the worst case; compress2 then sets packedSize to the bytes it used.
    uLongf packedSize = compressBound(pixels.size());
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                  reinterpret_cast<const Bytef*>(pixels.data()), pixels.size(),
                  Z_BEST_COMPRESSION) != Z_OK)
        throw std::bad_alloc();
    packed.resize(packedSize);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "IDAT", packed);
    AppendChunk(png, "IEND", "");
    return png;
}

}  // namespace veneerkit::tool
