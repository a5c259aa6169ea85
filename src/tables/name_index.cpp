#include "tables/name_index.h"

namespace veneerkit {

namespace {

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

std::size_t Finished(std::uint64_t hash) {
    hash ^= hash >> 32;
    hash *= 0xBF58476D1CE4E5B9u;
    return static_cast<std::size_t>(hash ^ (hash >> 31));
}

// unit(i) gives the i-th of size units, each asked for once, in order.
template <typename Unit>
std::size_t HashUnits(std::size_t size, Unit unit) {
    std::uint64_t hash = size * kMultiplier;
    std::size_t i = 0;
    // Four units at a time; the unit values, not their bytes' order, so that both builds agree.
    for (; i + 4 <= size; i += 4) {
        const std::uint64_t first = unit(i);
        const std::uint64_t second = unit(i + 1);
        const std::uint64_t third = unit(i + 2);
        const std::uint64_t fourth = unit(i + 3);
        hash = (hash ^ (first | second << 16 | third << 32 | fourth << 48)) * kMultiplier;
        hash ^= hash >> 29;
    }
    for (; i < size; ++i) hash = (hash ^ unit(i)) * 0x100000001B3u;
    return Finished(hash);
}

}  // namespace

std::size_t NameHash(std::u16string_view name) {
    return HashUnits(name.size(), [name](std::size_t i) { return name[i]; });
}

std::size_t KeyInSectionHash(std::size_t section, std::size_t nameHash) {
    return Finished((nameHash ^ section) * kMultiplier);
}

}  // namespace veneerkit
