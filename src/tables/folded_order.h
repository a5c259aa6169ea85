// The order of the skin maps (names with "A" to "Z" lower-cased, then ordinal), taken on names as
// the file spells them, so that a load can sort what it read and build each map from sorted input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace veneerkit {

// Lower-cases "A" to "Z" unit by unit (what the default locale does); nothing else changes.
inline char16_t LowerUnit(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

inline constexpr std::size_t kFoldedUnitsPacked = 8;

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

// The folded units of a and b past the packed ones, then their lengths; negative, zero or positive.
int CompareFoldedRest(std::u16string_view a, std::u16string_view b);

// Inline, as sorts call them for every comparison.
inline int CompareFoldedNames(const FoldedName& a, const FoldedName& b) {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    if (a.tail != b.tail) return a.tail < b.tail ? -1 : 1;
    // Equal packed units and both no longer than them: the names are equal.
    if (a.text.size() <= kFoldedUnitsPacked && b.text.size() <= kFoldedUnitsPacked) return 0;
    return CompareFoldedRest(a.text, b.text);
}

// A hash of the folded name, alike for names that compare equal.
std::size_t FoldedHash(const FoldedName& name);

// By folded name, then by order.
struct FoldedLess {
    bool operator()(const FoldedName& a, const FoldedName& b) const {
        const int names = CompareFoldedNames(a, b);
        return names != 0 ? names < 0 : a.order < b.order;
    }
};

// Whether the folded names are the same, whatever their order.
inline bool FoldedEqual(const FoldedName& a, const FoldedName& b) {
    return CompareFoldedNames(a, b) == 0;
}

}  // namespace veneerkit
