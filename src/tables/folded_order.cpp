/*
 * Packs a name's first eight folded units into two integers, so that most names are ordered by
 * integer comparison, and covers the units past them with a loop that compares or hashes one at a
 * time.
 */
#include "tables/folded_order.h"

#include <algorithm>

#include "platform/platform.h"

namespace veneerkit {

namespace {

// Earlier units take higher bits, so integer order is text order: "Ab" packs to
// 0x0061006200000000, below "b" at 0x0062000000000000.
std::uint64_t Pack(std::u16string_view text, std::size_t from) {
    std::uint64_t packed = 0;
    for (std::size_t i = from; i < from + 4; ++i) {
        packed = packed << 16 | (i < text.size() ? LowerUnit(text[i]) : 0u);
    }
    return packed;
}

}  // namespace

// Looks at no unit before the eighth, so its result orders the names only when their packed units
// are equal.
int CompareFoldedRest(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = kFoldedUnitsPacked; i < common; ++i) {
        const char16_t x = LowerUnit(a[i]);
        const char16_t y = LowerUnit(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

std::size_t FoldedHash(const FoldedName& name) {
    // Seeded: the names come from a file, and a table over them probes in runs (see HashSeed).
    std::uint64_t hash = (name.head ^ platform::HashSeed()) * 0x9E3779B97F4A7C15u ^ name.tail;
    for (std::size_t i = kFoldedUnitsPacked; i < name.text.size(); ++i)
        hash = (hash ^ LowerUnit(name.text[i])) * 1099511628211u;
    hash ^= hash >> 29;
    hash *= 0xBF58476D1CE4E5B9u;
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

FoldedName MakeFoldedName(std::u16string_view text, std::size_t order) {
    return FoldedName{Pack(text, 0), Pack(text, 4), text, order};
}

}  // namespace veneerkit
