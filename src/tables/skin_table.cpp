#include "tables/skin_table.h"

#include <algorithm>

namespace veneerkit {

namespace {

template <typename Item>
const Item* FindByName(const Item* first, const Item* last, std::u16string_view name) {
    const Item* found = std::lower_bound(
        first, last, name, [](const Item& item, std::u16string_view n) { return item.name < n; });
    return found != last && found->name == name ? found : nullptr;
}

// Calls take(first, last) with the first and last index of each run of equal folded names.
template <typename Name, typename Take>
void ForEachRun(std::size_t count, Name name, Take take) {
    for (std::size_t run = 0; run < count;) {
        std::size_t end = run + 1;
        while (end < count && FoldedEqual(name(run), name(end))) ++end;
        take(run, end - 1);
        run = end;
    }
}

// Copies text into place, lower-cased when it is a name; the view of the copy.
std::u16string_view Place(std::u16string_view text, bool lowered, char16_t*& into) {
    char16_t* const start = into;
    if (lowered)
        into = std::transform(text.begin(), text.end(), into, LowerUnit);
    else
        into = std::copy(text.begin(), text.end(), into);
    return std::u16string_view(start, text.size());
}

// Through the index where it could be built, else by a binary search.
template <typename Item>
const Item* FindIndexed(const std::vector<Item>& items, const NameIndex& index,
                        std::u16string_view name, std::size_t hash) {
    if (!index.built()) return FindByName(items.data(), items.data() + items.size(), name);
    const std::size_t found =
        index.Find(name, hash, items.size(), [&](std::size_t i) { return items[i].name; });
    return found == items.size() ? nullptr : &items[found];
}

template <typename Item>
void BuildIndex(const std::vector<Item>& items, NameIndex& index) {
    index.Build(items.size(), [&](std::size_t i) { return items[i].name; });
}

}  // namespace

const SkinTable::Key* SkinTable::Section::Find(std::u16string_view key) const {
    return FindByName(first, last, key);
}

const SkinTable::Section* SkinTable::FindSection(std::u16string_view name) const {
    return FindSection(name, NameHash(name));
}

const SkinTable::Section* SkinTable::FindSection(std::u16string_view name, std::size_t hash) const {
    return FindIndexed(sections_, sectionIndex_, name, hash);
}

const SkinTable::Key* SkinTable::FindKey(const Section& section, std::u16string_view key,
                                         std::size_t hash) const {
    if (!keyIndex_.built()) return section.Find(key);
    const std::size_t place = static_cast<std::size_t>(&section - sections_.data());
    const std::size_t found =
        keyIndex_.FindByHash(KeyInSectionHash(place, hash), keys_.size(), [&](std::size_t i) {
            const Key* candidate = &keys_[i];
            return candidate >= section.first && candidate < section.last && candidate->name == key;
        });
    return found == keys_.size() ? nullptr : &keys_[found];
}

const SkinTable::Key* SkinTable::FindKeyAlone(std::u16string_view name) const {
    return FindKeyAlone(name, NameHash(name));
}

const SkinTable::Key* SkinTable::FindKeyAlone(std::u16string_view name, std::size_t hash) const {
    return FindIndexed(keysAlone_, keyAloneIndex_, name, hash);
}

SkinTableBuilder::SkinTableBuilder(bool keysAlone) : keysAlone_(keysAlone) {}

void SkinTableBuilder::ReserveSections(std::size_t count) {
    sections_.reserve(count);
}

void SkinTableBuilder::AddSection(
    std::u16string_view name,
    const std::vector<std::pair<std::u16string_view, std::u16string_view>>& entries) {
    if (entries.empty()) return;
    sorted_.clear();
    for (std::size_t i = 0; i < entries.size(); ++i)
        sorted_.push_back(MakeFoldedName(entries[i].first, i));
    std::stable_sort(sorted_.begin(), sorted_.end(), FoldedLess());
    PendingSection section{MakeFoldedName(name, sections_.size()), keys_.size(), keys_.size()};
    ForEachRun(
        sorted_.size(), [this](std::size_t i) -> const FoldedName& { return sorted_[i]; },
        [&](std::size_t first, std::size_t last) {
            const auto& winner = entries[sorted_[last].order];
            keys_.push_back({winner.first, winner.second});
            if (!keysAlone_ || !FirstInFile(sorted_[first])) return;
            FoldedName key = sorted_[first];
            const std::u16string_view value = entries[key.order].second;
            key.order += lines_;
            firstValues_.push_back({key, value});
        });
    section.lastKey = keys_.size();
    sections_.push_back(section);
    lines_ += entries.size();
}

bool SkinTableBuilder::FirstInFile(const FoldedName& key) {
    if (seen_.size() < 2 * (firstValues_.size() + 1)) {
        std::vector<SeenSlot> grown(std::max<std::size_t>(64, 2 * seen_.size()));
        for (const SeenSlot& slot : seen_) {
            if (slot.value == 0) continue;
            std::size_t at = slot.hash & (grown.size() - 1);
            while (grown[at].value != 0) at = (at + 1) & (grown.size() - 1);
            grown[at] = slot;
        }
        seen_.swap(grown);
    }
    const std::size_t hash = FoldedHash(key);
    const std::size_t mask = seen_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        SeenSlot& slot = seen_[at];
        if (slot.value == 0) {
            slot = SeenSlot{hash, firstValues_.size() + 1};
            return true;
        }
        if (slot.hash == hash && FoldedEqual(firstValues_[slot.value - 1].key, key)) return false;
    }
}

void SkinTableBuilder::BuildKeyIndex(SkinTable& table) {
    // The keys come section by section, in order, so that each one's section is the one being
    // walked.
    std::size_t place = 0;
    table.keyIndex_.BuildByHash(table.keys_.size(), [&](std::size_t i) {
        if (i == 0) place = 0;
        while (&table.keys_[i] >= table.sections_[place].last) ++place;
        return KeyInSectionHash(place, NameHash(table.keys_[i].name));
    });
}

SkinTable SkinTableBuilder::Build() {
    // The sections by name, and of two with one name the later, whose order is the greater.
    sorted_.clear();
    sorted_.reserve(sections_.size());
    for (const PendingSection& section : sections_) sorted_.push_back(section.name);
    std::stable_sort(sorted_.begin(), sorted_.end(), FoldedLess());
    std::vector<std::size_t> kept;
    ForEachRun(
        sorted_.size(), [this](std::size_t i) -> const FoldedName& { return sorted_[i]; },
        [&](std::size_t, std::size_t last) { kept.push_back(sorted_[last].order); });
    // Each key once already, the first value of its first line.
    std::sort(firstValues_.begin(), firstValues_.end(),
              [](const FirstValue& a, const FirstValue& b) { return FoldedLess()(a.key, b.key); });

    std::size_t units = 0;
    std::size_t keyCount = 0;
    for (const std::size_t index : kept) {
        const PendingSection& section = sections_[index];
        units += section.name.text.size();
        for (std::size_t k = section.firstKey; k < section.lastKey; ++k)
            units += keys_[k].name.size() + keys_[k].value.size();
        keyCount += section.lastKey - section.firstKey;
    }
    for (const FirstValue& first : firstValues_)
        units += first.key.text.size() + first.value.size();

    SkinTable table;
    table.text_.reset(new char16_t[std::max<std::size_t>(units, 1)]);
    char16_t* into = table.text_.get();
    table.keys_.reserve(keyCount);
    table.sections_.reserve(kept.size());
    for (const std::size_t index : kept) {
        const PendingSection& section = sections_[index];
        const std::size_t firstKey = table.keys_.size();
        for (std::size_t k = section.firstKey; k < section.lastKey; ++k)
            table.keys_.push_back(
                {Place(keys_[k].name, true, into), Place(keys_[k].value, false, into)});
        const SkinTable::Key* keys = table.keys_.data();
        table.sections_.push_back(
            {Place(section.name.text, true, into), keys + firstKey, keys + table.keys_.size()});
    }
    for (const FirstValue& first : firstValues_)
        table.keysAlone_.push_back(
            {Place(first.key.text, true, into), Place(first.value, false, into)});
    BuildIndex(table.sections_, table.sectionIndex_);
    BuildKeyIndex(table);
    BuildIndex(table.keysAlone_, table.keyAloneIndex_);
    return table;
}

}  // namespace veneerkit
