// Which section a header reaches: a read by name reaches only the first section of each name,
// ignoring ASCII case, so a later header of that name starts a section no read reaches.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace veneerkit {

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

// The hash of a name with "A" to "Z" folded, seeded (see HashSeed): the names come from a file.
std::size_t FoldedNameHash(std::u16string_view name);

class ReachedSections {
public:
    // The index of the section that reads of name reach: an earlier one of that name, else the
    // next index (count() before the call), which the name then takes. nameAt(i) gives the name
    // of section i.
    template <typename NameAt>
    std::size_t Reach(std::u16string_view name, NameAt nameAt);
    // The index of the section of that name, or count() when none has it.
    template <typename NameAt>
    std::size_t Find(std::u16string_view name, NameAt nameAt) const;
    std::size_t count() const { return count_; }

private:
    struct Slot {
        std::size_t hash = 0;
        std::size_t section = 0;  // index + 1, or 0 when free
    };
    // Kept at most half full, so that a probe meets a free slot soon.
    void Grow();

    // Open addressing; a slot holds the hash too, so that a probe that misses reads no name.
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

template <typename NameAt>
std::size_t ReachedSections::Reach(std::u16string_view name, NameAt nameAt) {
    if (slots_.size() < 2 * (count_ + 1)) Grow();
    const std::size_t hash = FoldedNameHash(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = slots_[at];
        if (slot.section == 0) {
            slot = Slot{hash, ++count_};
            return count_ - 1;
        }
        if (slot.hash == hash && EqualsIgnoringAsciiCase(nameAt(slot.section - 1), name))
            return slot.section - 1;
    }
}

template <typename NameAt>
std::size_t ReachedSections::Find(std::u16string_view name, NameAt nameAt) const {
    if (slots_.empty()) return count_;
    const std::size_t hash = FoldedNameHash(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.section == 0) return count_;
        if (slot.hash == hash && EqualsIgnoringAsciiCase(nameAt(slot.section - 1), name))
            return slot.section - 1;
    }
}

}  // namespace veneerkit
