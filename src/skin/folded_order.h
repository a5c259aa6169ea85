// The order of the skin maps (names with "A" to "Z" lower-cased, then ordinal), taken on names as
// the file spells them, so that a load can sort what it read and build each map from sorted input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace veneerkit {

// A name and where it came in the file. Its first eight units, folded, are packed beside it, so
// that most comparisons never reach the name's own text, wherever it lies in memory.
struct FoldedName {
    std::uint64_t head = 0;  // units 0 to 3, the first in the top bits; 0 past the end
    std::uint64_t tail = 0;  // units 4 to 7
    std::u16string_view text;
    std::size_t order = 0;
};

// text holds no NUL: a NUL would compare as the end of a shorter name.
FoldedName MakeFoldedName(std::u16string_view text, std::size_t order);

// By folded name, then by order.
bool FoldedLess(const FoldedName& a, const FoldedName& b);
// Whether the folded names are the same, whatever their order.
bool FoldedEqual(const FoldedName& a, const FoldedName& b);

}  // namespace veneerkit
