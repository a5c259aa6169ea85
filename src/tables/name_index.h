// Finds a name among a table's lower-cased names in one or two probes, where a binary search over
// thousands of sections that share a long prefix ("control00042") compares a dozen of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace veneerkit {

// A hash of a name's code units, the same on every build.
std::size_t NameHash(std::u16string_view name);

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

    // Whether the index holds the names; when not, Find cannot be used.
    bool built() const { return !bucketStarts_.empty(); }
    // The position of name, whose NameHash is hash, or count when it is none of them.
    template <typename NameAt>
    std::size_t Find(std::u16string_view name, std::size_t hash, std::size_t count,
                     NameAt nameAt) const;

private:
    std::vector<std::uint32_t> bucketStarts_;  // one more than there are buckets
    std::vector<std::uint32_t> positions_;
};

template <typename NameAt>
void NameIndex::Build(std::size_t count, NameAt name) {
    bucketStarts_.clear();
    positions_.clear();
    if (count == 0 || count >= UINT32_MAX) return;
    std::size_t buckets = 16;
    while (buckets < count) buckets *= 2;
    const std::size_t mask = buckets - 1;
    // Each name's bucket, hashed once; each bucket's end, then, as the names are placed from the
    // last, its start.
    std::vector<std::size_t> bucketOf(count);
    std::vector<std::uint32_t> starts(buckets + 1, 0);
    for (std::size_t i = 0; i < count; ++i) {
        bucketOf[i] = NameHash(name(i)) & mask;
        if (++starts[bucketOf[i]] > kLargestBucket) return;
    }
    for (std::size_t b = 1; b <= buckets; ++b) starts[b] += starts[b - 1];
    std::vector<std::uint32_t> positions(count);
    for (std::size_t i = count; i-- > 0;)
        positions[--starts[bucketOf[i]]] = static_cast<std::uint32_t>(i);
    bucketStarts_.swap(starts);
    positions_.swap(positions);
}

template <typename NameAt>
std::size_t NameIndex::Find(std::u16string_view name, std::size_t hash, std::size_t count,
                            NameAt nameAt) const {
    const std::size_t bucket = hash & (bucketStarts_.size() - 2);
    for (std::uint32_t k = bucketStarts_[bucket]; k < bucketStarts_[bucket + 1]; ++k)
        if (nameAt(positions_[k]) == name) return positions_[k];
    return count;
}

}  // namespace veneerkit
