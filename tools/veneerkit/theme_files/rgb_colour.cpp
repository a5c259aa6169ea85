/*
 * Swaps the red and blue bytes of a Windows colour and prints the result in hex: 0x000000FF, pure
 * red, becomes 0xFF0000 and "#FF0000".
 */
#include "theme_files/rgb_colour.h"

#include <cstdio>

namespace veneerkit::tool {

std::uint32_t RgbOf(std::int32_t colour) {
    const auto value = static_cast<std::uint32_t>(colour);
    return (value & 0xFF) << 16 | (value & 0xFF00) | ((value >> 16) & 0xFF);
}

std::string HexRgb(std::uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

}  // namespace veneerkit::tool
