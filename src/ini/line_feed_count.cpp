#include <cstdint>
#include <cstring>

#include "ini/profile_lines.h"

namespace veneerkit {

namespace {

// How many of the lanes of width bits in word are zero: a lane is zero when neither its top bit
// nor the carry out of its other bits is set. The lanes' order in memory does not matter.
template <unsigned bits>
std::size_t ZeroLanes(std::uint64_t word) {
    constexpr std::uint64_t kOnes = ~std::uint64_t{0} / ((std::uint64_t{1} << bits) - 1);
    constexpr std::uint64_t kHigh = kOnes << (bits - 1);
    constexpr std::uint64_t kLow = ~kHigh;
    const std::uint64_t zero = (~(((word & kLow) + kLow) | word) & kHigh) >> (bits - 1);
    // The 0-or-1 lanes summed into the top one.
    return static_cast<std::size_t>((zero * kOnes) >> (64 - bits));
}

template <typename Unit, unsigned bits>
std::size_t Count(const Unit* units, std::size_t size) {
    constexpr std::size_t kPerWord = sizeof(std::uint64_t) / sizeof(Unit);
    constexpr std::uint64_t kLineFeeds =
        ~std::uint64_t{0} / ((std::uint64_t{1} << bits) - 1) * 0x0A;
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + kPerWord <= size; i += kPerWord) {
        std::uint64_t word;
        std::memcpy(&word, units + i, sizeof word);
        count += ZeroLanes<bits>(word ^ kLineFeeds);
    }
    for (; i < size; ++i) count += units[i] == Unit{'\n'};
    return count;
}

}  // namespace

std::size_t CountLineFeeds(std::u16string_view text) {
    return Count<char16_t, 16>(text.data(), text.size());
}

std::size_t CountLineFeeds(std::string_view bytes) {
    return Count<char, 8>(bytes.data(), bytes.size());
}

}  // namespace veneerkit
