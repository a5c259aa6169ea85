#include "tables/name_index.h"

namespace veneerkit {

std::size_t NameHash(std::u16string_view name) {
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;
    std::uint64_t hash = name.size() * kMultiplier;
    const char16_t* unit = name.data();
    std::size_t left = name.size();
    // Four units at a time; the unit values, not their bytes' order, so that both builds agree.
    for (; left >= 4; left -= 4, unit += 4) {
        const std::uint64_t word = std::uint64_t{unit[0]} | std::uint64_t{unit[1]} << 16 |
                                   std::uint64_t{unit[2]} << 32 | std::uint64_t{unit[3]} << 48;
        hash = (hash ^ word) * kMultiplier;
        hash ^= hash >> 29;
    }
    for (; left > 0; --left, ++unit) hash = (hash ^ *unit) * 0x100000001B3u;
    hash ^= hash >> 32;
    hash *= 0xBF58476D1CE4E5B9u;
    return static_cast<std::size_t>(hash ^ (hash >> 31));
}

}  // namespace veneerkit
