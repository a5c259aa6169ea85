/*
 * Builds a skin file's table and answers lookups on it. The builder writes names and values one
 * after another into a single text and keeps offsets into it; each section's keys are sorted and
 * thinned when the next section begins or Build runs. Build then turns offsets into addresses,
 * moves text and arrays into shared contents and indexes them, which leaves the builder spent.
 * Lookups expect names already lower-cased, and go through a hash index, or by binary search where
 * none was built; small sections are scanned.
 */
#include "tables/skin_table.h"

#include <algorithm>

namespace veneerkit {

namespace {

// The range must be sorted by name in ordinal order. The search stops at the first name not less
// than the one sought, so a second comparison tells a hit from a neighbour; an empty range gives
// null.
template <typename Item, typename NameOf>
const Item* FindByName(const Item* first, const Item* last, std::u16string_view name,
                       NameOf nameOf) {
    const Item* found =
        std::lower_bound(first, last, name,
                         [&](const Item& item, std::u16string_view n) { return nameOf(item) < n; });
    return found != last && nameOf(*found) == name ? found : nullptr;
}

std::u16string_view NameOfKey(const SkinTable::Key& key) {
    return key.name();
}

std::u16string_view NameOfSection(const SkinTable::Section& section) {
    return section.name;
}

// Through the index where it could be built, else by a binary search.
template <typename Item, typename NameOf>
const Item* FindIndexed(const std::vector<Item>& items, const NameIndex& index,
                        std::u16string_view name, std::size_t hash, NameOf nameOf) {
    if (!index.built()) return FindByName(items.data(), items.data() + items.size(), name, nameOf);
    const std::size_t found =
        index.Find(name, hash, items.size(), [&](std::size_t i) { return nameOf(items[i]); });
    return found == items.size() ? nullptr : &items[found];
}

template <typename Item, typename NameOf>
void BuildIndex(const std::vector<Item>& items, NameIndex& index, NameOf nameOf) {
    index.Build(items.size(), [&](std::size_t i) { return nameOf(items[i]); });
}

// Sections of real themes hold a handful of keys: up to this many, sorting by insertion beats any
// other sort, and a search compares every key's length, then the names of that length.
constexpr std::size_t kSmallSectionLargest = 16;

}  // namespace

SkinTable::SkinTable() {
    // One empty build for every empty table: a module that has loaded nothing allocates nothing.
    static const std::shared_ptr<const Contents> empty = std::make_shared<const Contents>();
    contents_ = empty;
}

// Taking the strong reference and testing it afterwards leaves no gap in which the last copy could
// go away, as there would be between a call to held() and a use of the table.
std::optional<SkinTable> WeakSkinTable::Lock() const {
    std::shared_ptr<const SkinTable::Contents> contents = contents_.lock();
    if (contents == nullptr) return std::nullopt;
    return SkinTable(std::move(contents));
}

const SkinTable::Key* SkinTable::Section::Find(std::u16string_view key) const {
    return FindByName(first, last, key, NameOfKey);
}

const SkinTable::Section* SkinTable::FindSection(std::u16string_view name) const {
    return FindSection(name, NameHash(name));
}

// hash must be the NameHash of this same name: any other value may pick a bucket that does not
// hold the section, and the search would miss it.
const SkinTable::Section* SkinTable::FindSection(std::u16string_view name, std::size_t hash) const {
    return FindIndexed(contents_->sections, contents_->sectionIndex, name, hash, NameOfSection);
}

// section must be the very element of this table's sections(), not a copy of it, as its place in
// the array is worked out from its address and is part of each key's hash.
const SkinTable::Key* SkinTable::FindKey(const Section& section, std::u16string_view key) const {
    // The same limit as in BuildKeyIndex, which leaves these sections out of the index: searching
    // it for their keys would find nothing.
    if (section.last - section.first <= static_cast<std::ptrdiff_t>(kSmallSectionLargest)) {
        for (const Key& candidate : section)
            if (SameName(candidate.name(), key)) return &candidate;
        return nullptr;
    }
    const Contents& table = *contents_;
    // The index stays empty when too many keys crowd one bucket, or when positions would not fit
    // 32 bits; the section's sorted keys still allow a binary search.
    if (!table.largeSectionKeyIndex.built()) return section.Find(key);
    const std::size_t place = static_cast<std::size_t>(&section - table.sections.data());
    const std::size_t count = table.largeSectionKeys.size();
    const std::size_t found = table.largeSectionKeyIndex.FindByHash(
        KeyInSectionHash(place, NameHash(key)), count, [&](std::size_t i) {
            // Several sections may hold a key of this name and share a bucket, so the candidate's
            // address must fall in this section's run as well.
            const Key* candidate = &table.keys[table.largeSectionKeys[i]];
            return candidate >= section.first && candidate < section.last &&
                   SameName(candidate->name(), key);
        });
    return found == count ? nullptr : &table.keys[table.largeSectionKeys[found]];
}

const SkinTable::Key* SkinTable::FindKeyAlone(std::u16string_view name) const {
    return FindKeyAlone(name, NameHash(name));
}

// In a table built without keysAlone the list is empty and has no index, so the search runs over
// an empty range and gives null.
const SkinTable::Key* SkinTable::FindKeyAlone(std::u16string_view name, std::size_t hash) const {
    return FindIndexed(contents_->keysAlone, contents_->keyAloneIndex, name, hash, NameOfKey);
}

SkinTableBuilder::SkinTableBuilder(bool keysAlone)
    : keysAlone_(keysAlone), text_(std::make_unique<std::u16string>()) {}

SkinTableBuilder::SkinTableBuilder(bool keysAlone, std::u16string text)
    : keysAlone_(keysAlone), text_(std::make_unique<std::u16string>(std::move(text))) {}

void SkinTableBuilder::Reserve(std::size_t sections, std::size_t lines) {
    sections_.reserve(sections);
    keys_.reserve(lines);
}

// Doubling keeps the cost of many small writes even: with 60 of 64 units written and 10 more
// wanted, the text grows to 128, not 70. Growing may move the text, which is why the builder holds
// offsets and not addresses.
void SkinTableBuilder::Grow(std::size_t units) {
    text_->resize(std::max({written_ + units, 2 * text_->size(), std::size_t{64}}));
}

std::size_t SkinTableBuilder::WriteName(std::u16string_view name) {
    char16_t* const into = Room(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) into[i] = LowerUnit(name[i]);
    const std::size_t at = written_;
    written_ += name.size();
    return at;
}

// Works only while the key holds an offset, so each sort and comparison through it must come
// before Build places the keys.
std::u16string_view SkinTableBuilder::NameOf(const SkinTable::Key& key) const {
    return std::u16string_view(text_->data() + key.text_, key.nameLength_);
}

// The view lasts until the text next grows, as that may move it.
std::u16string_view SkinTableBuilder::SectionName(std::size_t index) const {
    return std::u16string_view(text_->data() + sections_[index].name, sections_[index].nameLength);
}

void SkinTableBuilder::BeginSection(std::u16string_view name) {
    // EndSection takes everything from the section's first key to the end of keys_, so the
    // previous section must be closed before another is added.
    if (!sections_.empty()) EndSection();
    const std::size_t at = WriteName(name);
    // Read back from the text rather than from name, which may lie in that same text and be
    // overwritten by now. Hashing the lower-cased copy gives the hash that lookups compute.
    const std::u16string_view written(text_->data() + at, name.size());
    sections_.push_back({at, keys_.size(), keys_.size(), static_cast<std::uint32_t>(name.size()),
                         static_cast<std::uint32_t>(NameHash(written))});
}

void SkinTableBuilder::AddKey(std::u16string_view name, std::u16string_view value) {
    // The value right after the name, with one look at the room for both; unit by unit, as values
    // are short and a call would cost more than the copy.
    char16_t* const into = Room(name.size() + value.size());
    for (std::size_t i = 0; i < name.size(); ++i) into[i] = LowerUnit(name[i]);
    char16_t* const valueInto = into + name.size();
    for (std::size_t i = 0; i < value.size(); ++i) valueInto[i] = value[i];
    SkinTable::Key key;
    // The value needs no offset of its own: "Width" and "10" written at offset 20 give lengths 5
    // and 2, the value starts at 25 and the next write at 27.
    key.text_ = written_;
    written_ += name.size() + value.size();
    key.nameLength_ = static_cast<std::uint32_t>(name.size());
    key.valueLength_ = static_cast<std::uint32_t>(value.size());
    keys_.push_back(key);
}

void SkinTableBuilder::AddSection(
    std::u16string_view name,
    const std::vector<std::pair<std::u16string_view, std::u16string_view>>& entries) {
    BeginSection(name);
    for (const auto& [key, value] : entries) AddKey(key, value);
}

void SkinTableBuilder::EndSection() {
    PendingSection& section = sections_.back();
    const auto first = keys_.begin() + static_cast<std::ptrdiff_t>(section.firstKey);
    // By name, then by place in the text, which is the order of the file's lines.
    const auto before = [this](const SkinTable::Key& a, const SkinTable::Key& b) {
        const std::u16string_view x = NameOf(a);
        const std::u16string_view y = NameOf(b);
        // Most names of one section differ in their first unit.
        if (!x.empty() && !y.empty() && x[0] != y[0]) return x[0] < y[0];
        // Without the tie-break std::sort could leave the lines of one name in any order, and the
        // first and last of a run below would not be the file's first and last.
        const int names = x.compare(y);
        return names != 0 ? names < 0 : a.text_ < b.text_;
    };
    if (keys_.end() - first <= static_cast<std::ptrdiff_t>(kSmallSectionLargest)) {
        // Each key moved once to where it belongs, those after its place shifted up one.
        for (auto next = first; next != keys_.end(); ++next) {
            const SkinTable::Key key = *next;
            auto at = next;
            for (; at != first && before(key, at[-1]); --at) *at = at[-1];
            *at = key;
        }
    } else {
        std::sort(first, keys_.end(), before);
    }
    // Each run of one name: its first line's value may stand for the key alone, its last line's
    // is the section's.
    auto kept = first;
    // Lines a=1, b=2, a=3 sort to a=1, a=3, b=2. The section keeps a=3 and b=2, while a=1 and b=2
    // are the candidates for the keys alone.
    for (auto run = first; run != keys_.end();) {
        auto end = run + 1;
        while (end != keys_.end() && SameName(NameOf(*end), NameOf(*run))) ++end;
        // Done before the next line, which may overwrite *run with the run's last key. FirstInFile
        // has already recorded the index that this push fills, so neither may happen without the
        // other.
        if (keysAlone_ && FirstInFile(NameOf(*run))) firstValues_.push_back(*run);
        *kept++ = end[-1];
        run = end;
    }
    keys_.erase(kept, keys_.end());
    section.lastKey = keys_.size();
    // A section without keys never reaches the table, so it must not count in the check of the
    // order either.
    if (section.lastKey == section.firstKey) return;
    // An equal name counts as out of order too, since only the sorting path of SectionsInOrder
    // drops the earlier of two sections with one name.
    const std::size_t place = sections_.size() - 1;
    // Beside the last name, which is still at hand, rather than all at the end.
    if (lastWithKeys_ && CompareNames(SectionName(*lastWithKeys_), SectionName(place)) >= 0)
        sectionsInOrder_ = false;
    lastWithKeys_ = place;
}

bool SkinTableBuilder::FirstInFile(std::u16string_view key) {
    // Keeps at least half the slots free, so that each probe below ends at a free one. With 64
    // slots the 32nd name still fits (2 * 32 = 64); the next call finds 64 < 66 and grows to 128.
    // The size stays a power of two, as the masks need.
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
    const std::size_t hash = FoldedHash(MakeFoldedName(key, 0));
    const std::size_t mask = seen_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        SeenSlot& slot = seen_[at];
        if (slot.value == 0) {
            // The key is not in firstValues_ yet: this is the index the caller is about to fill,
            // plus one, so that 0 can mean a free slot.
            slot = SeenSlot{hash, firstValues_.size() + 1};
            return true;
        }
        if (slot.hash == hash && NameOf(firstValues_[slot.value - 1]) == key) return false;
    }
}

std::vector<std::size_t> SkinTableBuilder::SectionsInOrder() const {
    std::vector<std::size_t> order;
    for (std::size_t index = 0; index < sections_.size(); ++index)
        if (sections_[index].lastKey > sections_[index].firstKey) order.push_back(index);
    // A file written in order of its names (as generated ones are) needs no sort.
    if (sectionsInOrder_) return order;
    const auto before = [this](std::size_t a, std::size_t b) {
        const int names = CompareNames(SectionName(a), SectionName(b));
        return names != 0 ? names < 0 : a < b;
    };
    std::sort(order.begin(), order.end(), before);
    // Of one name, the later section stays.
    std::size_t kept = 0;
    // With sections "b", "a", "B" begun in that order, the sorted indexes are 1, 0, 2; 0 is
    // followed by its own name and dropped, which leaves 1, 2. The dropped section's keys stay in
    // the key array with no section pointing at them, and its first values still count among the
    // keys alone.
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (k + 1 < order.size() && SameName(SectionName(order[k]), SectionName(order[k + 1])))
            continue;
        order[kept++] = order[k];
    }
    order.resize(kept);
    return order;
}

// Needs the table's keys and sections in their final place, as it turns the sections' key pointers
// into positions.
void SkinTableBuilder::BuildKeyIndex(SkinTable::Contents& table) {
    // Each large section's keys in turn, with where its run begins in the list.
    std::vector<std::pair<std::size_t, std::size_t>> runs;  // (first in the list, section place)
    for (std::size_t place = 0; place < table.sections.size(); ++place) {
        const SkinTable::Section& section = table.sections[place];
        if (section.last - section.first <= static_cast<std::ptrdiff_t>(kSmallSectionLargest))
            continue;
        runs.emplace_back(table.largeSectionKeys.size(), place);
        for (const SkinTable::Key* key = section.first; key != section.last; ++key)
            table.largeSectionKeys.push_back(static_cast<std::uint32_t>(key - table.keys.data()));
    }
    // Positions past 32 bits would have been cut short, so the list is given up: a count of 0
    // leaves the index unbuilt and FindKey searches by halves.
    if (table.keys.size() >= UINT32_MAX) table.largeSectionKeys.clear();
    std::size_t run = 0;
    table.largeSectionKeyIndex.BuildByHash(
        table.largeSectionKeys.size(), [&](std::size_t i) -> std::size_t {
            // BuildByHash asks for the items in order, twice, so a cursor finds each one's section
            // without a search, and item 0 marks a new pass. With runs (0, 1) and (20, 4), item 19
            // belongs to the section at place 1 and item 20 to the one at place 4.
            if (i == 0) run = 0;
            while (run + 1 < runs.size() && i >= runs[run + 1].first) ++run;
            const SkinTable::Key& key = table.keys[table.largeSectionKeys[i]];
            return KeyInSectionHash(runs[run].second, NameHash(key.name()));
        });
}

SkinTable SkinTableBuilder::Build() {
    // No BeginSection follows the last section, so it is closed here.
    if (!sections_.empty()) EndSection();
    const std::vector<std::size_t> order = SectionsInOrder();
    // The binary search used when the index cannot be built needs this order. The names are
    // distinct, so no tie-break is needed.
    std::sort(
        firstValues_.begin(), firstValues_.end(),
        [this](const SkinTable::Key& a, const SkinTable::Key& b) { return NameOf(a) < NameOf(b); });

    auto contents = std::make_shared<SkinTable::Contents>();
    SkinTable::Contents& table = *contents;
    const char16_t* const text = text_->data();
    // Nothing may be written to the text from here on, as growing it would leave these addresses
    // dangling.
    const auto place = [text](SkinTable::Key& key) {
        key.text_ = reinterpret_cast<std::uintptr_t>(text + key.text_);
    };
    for (SkinTable::Key& key : keys_) place(key);
    for (SkinTable::Key& key : firstValues_) place(key);
    table.keys = std::move(keys_);
    table.keysAlone = std::move(firstValues_);
    table.sections.reserve(order.size());
    // Taken after the move into the table; the array is not resized afterwards, so the sections'
    // pointers stay good.
    const SkinTable::Key* const keys = table.keys.data();
    for (const std::size_t index : order) {
        const PendingSection& section = sections_[index];
        table.sections.push_back(
            {SectionName(index), keys + section.firstKey, keys + section.lastKey});
    }
    // Moved only now, as SectionName above reads through text_. The string itself stays where it
    // is and just its owner changes, so the addresses taken from it still hold.
    table.text = std::move(text_);
    // order maps a section's place in the table back to its place in the builder, where the hash
    // was kept.
    table.sectionIndex.BuildByHash(table.sections.size(),
                                   [&](std::size_t i) { return sections_[order[i]].hash; });
    BuildKeyIndex(table);
    BuildIndex(table.keysAlone, table.keyAloneIndex, NameOfKey);
    return SkinTable(std::move(contents));
}

}  // namespace veneerkit
