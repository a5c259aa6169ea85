/*
 * Compares names by their folded spelling, as integers first. MakeFoldedName packs eight units
 * once, and CompareNames turns to the text when the packs tie and a name is longer. FoldedLess and
 * FoldedEqual both rest on it, so a sort and a test for duplicates agree on which names are equal.
 */
#include "skin/folded_order.h"

#include <algorithm>

#include "skin/normalize_name.h"

namespace veneerkit {

namespace {

constexpr std::size_t kPackedUnits = 8;

std::uint64_t Pack(std::u16string_view text, std::size_t from) {
    std::uint64_t packed = 0;
    for (std::size_t i = from; i < from + 4; ++i) {
        // "Ab" packs to 0x0061006200000000; the zeros sort it before longer names that begin with
        // it.
        packed = packed << 16 | (i < text.size() ? LowerUnit(text[i]) : 0u);
    }
    return packed;
}

// Compares the units past the packed ones; negative, zero or positive.
int CompareRest(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = kPackedUnits; i < common; ++i) {
        const char16_t x = LowerUnit(a[i]);
        const char16_t y = LowerUnit(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int CompareNames(const FoldedName& a, const FoldedName& b) {
    if (a.head != b.head) return a.head < b.head ? -1 : 1;
    if (a.tail != b.tail) return a.tail < b.tail ? -1 : 1;
    // Equal packed units and both no longer than them: the names are equal.
    if (a.text.size() <= kPackedUnits && b.text.size() <= kPackedUnits) return 0;
    // One name has over eight units here, and equal packs mean the other has at least eight, so
    // both share the units CompareRest skips.
    return CompareRest(a.text, b.text);
}

}  // namespace

FoldedName MakeFoldedName(std::u16string_view text, std::size_t order) {
    return FoldedName{Pack(text, 0), Pack(text, 4), text, order};
}

bool FoldedLess(const FoldedName& a, const FoldedName& b) {
    const int names = CompareNames(a, b);
    // The order keeps equal names in file order even under an unstable sort.
    return names != 0 ? names < 0 : a.order < b.order;
}

bool FoldedEqual(const FoldedName& a, const FoldedName& b) { return CompareNames(a, b) == 0; }

}  // namespace veneerkit
