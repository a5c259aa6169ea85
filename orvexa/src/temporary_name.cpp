#include "temporary_name.h"

#include <chrono>
#include <cstdint>
#include <random>
#include <string_view>
#include <type_traits>

namespace orvexa {

namespace {

constexpr std::string_view kPrefix = "store.tmp-";
constexpr std::size_t kDigits = 16;
constexpr std::string_view kHexDigits = "0123456789abcdef";

}  // namespace

std::string NewTemporaryName() {
    // Seeded once per thread; the clock is mixed in where random_device is weak.
    static thread_local std::mt19937_64 random(
        (uint64_t{std::random_device{}()} << 32) ^
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    uint64_t bits = random();
    std::string name(kPrefix);
    for (std::size_t digit = 0; digit < kDigits; ++digit, bits >>= 4)
        name += kHexDigits[bits & 0xF];
    return name;
}

bool IsTemporaryName(std::basic_string_view<std::filesystem::path::value_type> units) {
    // Compared unit by unit, as a name in the folder may be anything and need not convert.
    if (units.size() != kPrefix.size() + kDigits) return false;
    for (std::size_t index = 0; index < units.size(); ++index) {
        // Through the unsigned type, so that a byte above 0x7F stays one unit on POSIX.
        const auto unit = static_cast<uint32_t>(
            static_cast<std::make_unsigned_t<std::filesystem::path::value_type>>(units[index]));
        const std::string_view allowed =
            index < kPrefix.size() ? kPrefix.substr(index, 1) : kHexDigits;
        if (unit > 0x7F || allowed.find(static_cast<char>(unit)) == std::string_view::npos)
            return false;
    }
    return true;
}

}  // namespace orvexa
