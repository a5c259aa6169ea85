/*
 * Mixes two packed colours channel by channel in unsigned arithmetic, so a set top bit in either
 * argument does no harm.
 */
#include "color/color_blend.h"

#include <initializer_list>

namespace veneerkit {

std::int32_t BlendColors(std::int32_t color1, std::int32_t color2, std::int32_t alpha) {
    const std::uint32_t a = static_cast<std::uint32_t>(alpha) & 0xFF;
    const auto first = static_cast<std::uint32_t>(color1);
    const auto second = static_cast<std::uint32_t>(color2);
    std::uint32_t blended = 0;
    for (const unsigned shift : {0u, 8u, 16u}) {
        // The weights add up to 255 but the divisor is 256: 255 mixed with 255 gives 65025 / 256 =
        // 254.
        const std::uint32_t channel =
            (((first >> shift) & 0xFF) * a + ((second >> shift) & 0xFF) * (255 - a)) / 256;
        blended |= channel << shift;
    }
    return static_cast<std::int32_t>(blended);
}

}  // namespace veneerkit
