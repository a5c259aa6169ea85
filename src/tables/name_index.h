// Finds a name among a table's lower-cased names in one or two probes, where a binary search over
// thousands of sections that share a long prefix ("control00042") compares a dozen of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace veneerkit {

// The ordinal order of a and b's units, then of their lengths: negative, zero or positive, as
// std::u16string_view::compare gives it. Equal words of four units are passed over at once, for
// section names, which share long prefixes ("control00042"); keys mostly differ at their first
// unit, where a plain comparison is quicker.
inline int CompareNames(std::u16string_view a, std::u16string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    std::size_t i = 0;
    for (; i + 4 <= common; i += 4) {
        std::uint64_t first;
        std::uint64_t second;
        std::memcpy(&first, a.data() + i, sizeof first);
        std::memcpy(&second, b.data() + i, sizeof second);
        if (first != second) break;
    }
    for (; i < common; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// A hash of a name's code units, the same on every build.
std::size_t NameHash(std::u16string_view name);
// Whether a and b hold the same units: four at a time in one word, inline, where a comparison of
// views goes a unit at a time and a C runtime's memcmp costs a call (and under Wine, a byte loop)
// for names a few units long.
inline bool SameName(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    const char16_t* x = a.data();
    const char16_t* y = b.data();
    std::size_t left = a.size();
    for (; left >= 4; left -= 4, x += 4, y += 4) {
        std::uint64_t first;
        std::uint64_t second;
        std::memcpy(&first, x, sizeof first);
        std::memcpy(&second, y, sizeof second);
        if (first != second) return false;
    }
    for (; left > 0; --left)
        if (*x++ != *y++) return false;
    return true;
}
// The hash of a key among every section's keys: its NameHash mixed with its section's place.
std::size_t KeyInSectionHash(std::size_t section, std::size_t nameHash);

// The positions of the names grouped by hash bucket, each bucket's run in one array. Names that
// crowd one bucket (a file written to do so) cannot make a search slow: when a bucket would hold
// more than kLargestBucket names the index stays empty, and the caller searches as it would
// without one.
class NameIndex {
public:
    static constexpr std::size_t kLargestBucket = 32;

    // name(i) for i below count: distinct names, which must outlive the index's use.
    template <typename NameAt>
    void Build(std::size_t count, NameAt name);
    // The same by each item's hash, hashAt(i), for items told apart by more than a name; asked
    // for twice each, in two passes from the first item to the last.
    template <typename HashAt>
    void BuildByHash(std::size_t count, HashAt hashAt);

    // Whether the index holds the names; when not, Find cannot be used.
    bool built() const { return !bucketStarts_.empty(); }
    // The position of name, whose NameHash is hash, or count when it is none of them.
    template <typename NameAt>
    std::size_t Find(std::u16string_view name, std::size_t hash, std::size_t count,
                     NameAt nameAt) const;
    // The position of the item of that hash for which matches(i) holds, or count.
    template <typename Matches>
    std::size_t FindByHash(std::size_t hash, std::size_t count, Matches matches) const;

private:
    std::vector<std::uint32_t> bucketStarts_;  // one more than there are buckets
    std::vector<std::uint32_t> positions_;
};

template <typename NameAt>
void NameIndex::Build(std::size_t count, NameAt name) {
    BuildByHash(count, [&](std::size_t i) { return NameHash(name(i)); });
}

template <typename HashAt>
void NameIndex::BuildByHash(std::size_t count, HashAt hashAt) {
    bucketStarts_.clear();
    positions_.clear();
    if (count == 0 || count >= UINT32_MAX) return;
    std::size_t buckets = 16;
    while (buckets < count) buckets *= 2;
    const std::size_t mask = buckets - 1;
    // Each bucket's size, then its end, then, as the names are placed, its start: each name is
    // hashed twice rather than its bucket kept, as a load's memory counts more than its time.
    std::vector<std::uint32_t> starts(buckets + 1, 0);
    for (std::size_t i = 0; i < count; ++i)
        if (++starts[hashAt(i) & mask] > kLargestBucket) return;
    for (std::size_t b = 1; b <= buckets; ++b) starts[b] += starts[b - 1];
    std::vector<std::uint32_t> positions(count);
    for (std::size_t i = 0; i < count; ++i)
        positions[--starts[hashAt(i) & mask]] = static_cast<std::uint32_t>(i);
    bucketStarts_.swap(starts);
    positions_.swap(positions);
}

template <typename NameAt>
std::size_t NameIndex::Find(std::u16string_view name, std::size_t hash, std::size_t count,
                            NameAt nameAt) const {
    return FindByHash(hash, count, [&](std::size_t i) { return SameName(nameAt(i), name); });
}

template <typename Matches>
std::size_t NameIndex::FindByHash(std::size_t hash, std::size_t count, Matches matches) const {
    const std::size_t bucket = hash & (bucketStarts_.size() - 2);
    for (std::uint32_t k = bucketStarts_[bucket]; k < bucketStarts_[bucket + 1]; ++k)
        if (matches(positions_[k])) return positions_[k];
    return count;
}

}  // namespace veneerkit
