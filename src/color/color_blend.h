#pragma once

#include <cstdint>

namespace veneerkit {

// Per channel (color1 * a + color2 * (255 - a)) / 256, a being the low 8 bits of alpha; the top
// byte of the result is 0.
std::int32_t BlendColors(std::int32_t color1, std::int32_t color2, std::int32_t alpha);

}  // namespace veneerkit
