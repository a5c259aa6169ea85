/*
 * Compares and hashes section names and enlarges the slot table that tells them apart. Comparison
 * and hash share one folding, so names that compare equal also hash alike, which a probe relies
 * on. The slot count stays a power of two, because a mask picks the slot.
 */
#include "ini/reached_sections.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"

namespace veneerkit {

namespace {

char16_t FoldAscii(char16_t unit) {
    return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

}  // namespace

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    }
    return true;
}

int CompareIgnoringAsciiCase(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char16_t x = FoldAscii(a[i]);
        const char16_t y = FoldAscii(b[i]);
        // Folding goes to lower case, so "_" (0x5F) sorts before "A", which is compared as 0x61.
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::size_t FoldedNameHash(std::u16string_view name) {
    std::uint64_t hash = 14695981039346656037ull ^ platform::HashSeed();
    for (const char16_t unit : name) hash = (hash ^ FoldAscii(unit)) * 1099511628211ull;
    // Mixed, so that the slot bits depend on every bit of the state and not on the low bits alone.
    hash ^= hash >> 32;
    hash *= 0xBF58476D1CE4E5B9u;
    return static_cast<std::size_t>(hash ^ (hash >> 29));
}

void ReachedSections::Grow() {
    std::vector<Slot> grown(std::max<std::size_t>(64, 2 * slots_.size()));
    const std::size_t mask = grown.size() - 1;
    // A wider mask changes where a probe starts, so each entry is placed anew from its stored
    // hash: hash 70 starts at slot 6 of 64 but at slot 70 of 128.
    for (const Slot& slot : slots_) {
        if (slot.section == 0) continue;
        std::size_t at = slot.hash & mask;
        while (grown[at].section != 0) at = (at + 1) & mask;
        grown[at] = slot;
    }
    slots_.swap(grown);
}

}  // namespace veneerkit
