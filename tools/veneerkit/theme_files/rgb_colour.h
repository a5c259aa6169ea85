// Colours as a page and a person read them: 0xRRGGBB and "#RRGGBB".
#pragma once

#include <cstdint>
#include <string>

namespace veneerkit::tool {

// 0xRRGGBB from a Windows colour value, whose low byte is red.
std::uint32_t RgbOf(std::int32_t colour);
// "#RRGGBB" of 0xRRGGBB.
std::string HexRgb(std::uint32_t rgb);

}  // namespace veneerkit::tool
