// One skin file's settings as a load leaves them: flat sorted arrays over one text, built once and
// then only read. Names are lower-cased ("A" to "Z"); sections and each section's keys are in
// ordinal order of their names.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/folded_order.h"
#include "tables/name_index.h"

namespace veneerkit {

class SkinTable {
public:
    struct Key {
        std::u16string_view name;
        std::u16string_view value;
    };

    struct Section {
        std::u16string_view name;
        const Key* first = nullptr;
        const Key* last = nullptr;  // one past the section's last key

        const Key* begin() const { return first; }
        const Key* end() const { return last; }
        // The key of that (lower-cased) name, or null.
        const Key* Find(std::u16string_view key) const;
    };

    SkinTable() = default;
    SkinTable(SkinTable&&) noexcept = default;
    SkinTable& operator=(SkinTable&&) noexcept = default;

    const std::vector<Section>& sections() const { return sections_; }
    // The section of that (lower-cased) name, or null. With its NameHash given, for a caller that
    // looks the same name up in several tables.
    const Section* FindSection(std::u16string_view name) const;
    const Section* FindSection(std::u16string_view name, std::size_t hash) const;
    // The key of that (lower-cased) name, whose NameHash is hash, in section, one of this table's;
    // null when it has none.
    const Key* FindKey(const Section& section, std::u16string_view key, std::size_t hash) const;

    // A common file's keys by name alone: the first value of each key across all its sections.
    const std::vector<Key>& keysAlone() const { return keysAlone_; }
    const Key* FindKeyAlone(std::u16string_view name) const;
    const Key* FindKeyAlone(std::u16string_view name, std::size_t hash) const;

private:
    friend class SkinTableBuilder;

    // The views point into text_, whose storage stays put when the table moves.
    std::unique_ptr<char16_t[]> text_;
    std::vector<Key> keys_;
    std::vector<Section> sections_;
    std::vector<Key> keysAlone_;
    NameIndex sectionIndex_;
    NameIndex keyIndex_;  // every section's keys, by KeyInSectionHash
    NameIndex keyAloneIndex_;
};

// Builds a table from a skin file's sections as the reader gives them, at a cost that stays the
// same for each section and key however many there are: everything is sorted once and placed, never
// inserted into a growing tree.
class SkinTableBuilder {
public:
    // keysAlone: whether the table is to list its keys by name alone too (a common file's).
    explicit SkinTableBuilder(bool keysAlone);

    // A section's (key, value) lines as the file spells them, in file order: the last value of a
    // key wins. A section without keys is left out; of two sections whose names differ only in
    // the case of "A" to "Z", the later one stays. The views must stay valid until Build.
    void AddSection(
        std::u16string_view name,
        const std::vector<std::pair<std::u16string_view, std::u16string_view>>& entries);
    // Room for so many sections, when the caller knows how many will come.
    void ReserveSections(std::size_t count);

    SkinTable Build();

private:
    struct PendingSection {
        FoldedName name;  // its order is the section's place in sections_
        std::size_t firstKey = 0;
        std::size_t lastKey = 0;  // one past
    };
    // The first value of a key in the file; the key's order is that line's place in the file.
    struct FirstValue {
        FoldedName key;
        std::u16string_view value;
    };

    // The index of every section's keys, once the table holds them.
    static void BuildKeyIndex(SkinTable& table);

    // Whether key is one that no earlier section had; records it when so.
    bool FirstInFile(const FoldedName& key);

    // Open addressing over firstValues_ by folded hash, at most half full, so that a key that
    // every section repeats costs one probe each time and is kept once.
    struct SeenSlot {
        std::size_t hash = 0;
        std::size_t value = 0;  // index in firstValues_ + 1, or 0 when free
    };

    bool keysAlone_;
    std::size_t lines_ = 0;
    std::vector<SeenSlot> seen_;
    std::vector<SkinTable::Key> keys_;  // each section's winners, as spelt, in key order
    std::vector<PendingSection> sections_;
    std::vector<FirstValue> firstValues_;
    std::vector<FoldedName> sorted_;
};

}  // namespace veneerkit
