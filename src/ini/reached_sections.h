// Which section a header reaches: a read by name reaches only the first section of each name,
// ignoring ASCII case, so a later header of that name starts a section no read reaches.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace veneerkit {

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);
// The ordinal order of the names with "A" to "Z" folded: negative, zero or positive.
int CompareIgnoringAsciiCase(std::u16string_view a, std::u16string_view b);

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
    // Every name so far into the slots, once the names stop coming in order.
    template <typename NameAt>
    void FillSlots(NameAt nameAt);

    // While every name came after the one before in folded order (as in files written in order),
    // no name can be one seen before: the names are told apart by that order alone, and found by
    // a binary search. The first name out of order fills the slots, which tell them apart after.
    bool inOrder_ = true;
    // Open addressing; a slot holds the hash too, so that a probe that misses reads no name.
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

template <typename NameAt>
void ReachedSections::FillSlots(NameAt nameAt) {
    inOrder_ = false;
    std::size_t size = 16;
    while (size < 2 * (count_ + 1)) size *= 2;
    std::vector<Slot> slots(size);
    const std::size_t mask = size - 1;
    for (std::size_t section = 0; section < count_; ++section) {
        const std::size_t hash = FoldedNameHash(nameAt(section));
        std::size_t at = hash & mask;
        while (slots[at].section != 0) at = (at + 1) & mask;
        slots[at] = Slot{hash, section + 1};
    }
    slots_.swap(slots);
}

template <typename NameAt>
std::size_t ReachedSections::Reach(std::u16string_view name, NameAt nameAt) {
    if (inOrder_) {
        if (count_ == 0 || CompareIgnoringAsciiCase(nameAt(count_ - 1), name) < 0) return count_++;
        FillSlots(nameAt);
    }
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
    if (inOrder_) {
        std::size_t low = 0;
        std::size_t high = count_;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            const int order = CompareIgnoringAsciiCase(nameAt(middle), name);
            if (order == 0) return middle;
            if (order < 0)
                low = middle + 1;
            else
                high = middle;
        }
        return count_;
    }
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
