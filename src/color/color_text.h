// Colour texts to Windows colour values: red in bits 0-7, green in 8-15, blue in 16-23.
#pragma once

#include <cstdint>
#include <string_view>

namespace veneerkit {

// "RRGGBB" with any "#" around it. Only the first two, the third and fourth and the last two
// units count, and each unit is taken as a hexadecimal digit without checking.
std::int32_t HexTextToColor(std::u16string_view text);
// "r,g,b", bare or inside "rgb(" ... ")"; each number counts by its low 8 bits, and a number the
// text does not give is 0.
std::int32_t RgbTextToColor(std::u16string_view text);
// The triple form when text holds "RGB", "rgb" or ",", else the hexadecimal one.
std::int32_t TextToColor(std::u16string_view text);

}  // namespace veneerkit
