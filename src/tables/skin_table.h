// One skin file's settings as a load leaves them: flat arrays over one text, built once and then
// only read. Names are lower-cased ("A" to "Z"); sections and each section's keys are in ordinal
// order of their names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tables/folded_order.h"
#include "tables/name_index.h"

namespace veneerkit {

class SkinTable {
public:
    // A key's name and its value lie side by side in the table's text: one address and two
    // lengths, half of what two views would take, for every key of a large file.
    class Key {
    public:
        std::u16string_view name() const { return {Text(), nameLength_}; }
        std::u16string_view value() const { return {Text() + nameLength_, valueLength_}; }

    private:
        friend class SkinTable;
        friend class SkinTableBuilder;
        const char16_t* Text() const { return reinterpret_cast<const char16_t*>(text_); }

        // While a builder holds the key, the offset of its name in the builder's text; then the
        // name's address.
        std::uintptr_t text_ = 0;
        std::uint32_t nameLength_ = 0;
        std::uint32_t valueLength_ = 0;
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

    // Empty. A copy shares the other's build, which nothing changes once built: modules that load
    // one file at one version hold one table.
    SkinTable();
    // Copied, never moved from: a table moved from would hold no build at all.
    SkinTable(const SkinTable&) = default;
    SkinTable& operator=(const SkinTable&) = default;

    const std::vector<Section>& sections() const { return contents_->sections; }
    // The section of that (lower-cased) name, or null. With its NameHash given, for a caller that
    // looks the same name up in several tables.
    const Section* FindSection(std::u16string_view name) const;
    const Section* FindSection(std::u16string_view name, std::size_t hash) const;
    // The key of that (lower-cased) name in section, one of this table's; null when it has none.
    const Key* FindKey(const Section& section, std::u16string_view key) const;

    // A common file's keys by name alone: the first value of each key across all its sections.
    const std::vector<Key>& keysAlone() const { return contents_->keysAlone; }
    const Key* FindKeyAlone(std::u16string_view name) const;
    const Key* FindKeyAlone(std::u16string_view name, std::size_t hash) const;

private:
    friend class SkinTableBuilder;
    friend class WeakSkinTable;

    struct Contents {
        // The keys and names point into it; held by pointer so that it stays put.
        std::unique_ptr<std::u16string> text;
        std::vector<Key> keys;
        std::vector<Section> sections;
        std::vector<Key> keysAlone;
        NameIndex sectionIndex;
        // The keys of the sections too large to search whole, by KeyInSectionHash: a small
        // section's keys are compared by length first, in the few cache lines they fill, and cost
        // a load no index.
        std::vector<std::uint32_t> largeSectionKeys;  // in keys
        NameIndex largeSectionKeyIndex;
        NameIndex keyAloneIndex;
    };

    explicit SkinTable(std::shared_ptr<const Contents> contents) : contents_(std::move(contents)) {}

    std::shared_ptr<const Contents> contents_;
};

// A table that does not keep its build alive, for a cache of the tables in use.
class WeakSkinTable {
public:
    WeakSkinTable() = default;
    explicit WeakSkinTable(const SkinTable& table) : contents_(table.contents_) {}
    // Whether some copy of the table is still held.
    bool held() const { return !contents_.expired(); }
    // The table, while some copy of it is still held.
    std::optional<SkinTable> Lock() const;

private:
    std::weak_ptr<const SkinTable::Contents> contents_;
};

// Builds a table from a skin file's sections and their (key, value) lines as the file spells them,
// at a cost that stays the same for each section and key however many there are. Each section's
// keys are sorted as the section ends; the sections once, at the end, unless they came in order.
class SkinTableBuilder {
public:
    // keysAlone: whether the table is to list its keys by name alone too (a common file's). The
    // names and values given are copied into a text of the builder's own.
    explicit SkinTableBuilder(bool keysAlone);
    // The same over text, in which every name and value given lies, each after those given before
    // it: they are moved down in place (a file's text, parsed as it is given), so that a load
    // holds the file's text once.
    SkinTableBuilder(bool keysAlone, std::u16string text);

    // Room for so many sections and (key, value) lines, when the caller knows how many will come
    // at most: what holds them is then never grown, never held twice while it moves.
    void Reserve(std::size_t sections, std::size_t lines);

    // Starts the section that the lines that follow belong to. A section without keys is left
    // out; of two sections whose names differ only in the case of "A" to "Z", the later one stays.
    void BeginSection(std::u16string_view name);
    // A line of the section begun last, in file order: the last value of a key wins.
    void AddKey(std::u16string_view name, std::u16string_view value);
    // The text given to the builder, which a parse that feeds it reads.
    std::u16string_view Text() const { return *text_; }
    // The lower-cased name of the index-th section begun.
    std::u16string_view SectionName(std::size_t index) const;

    // A section and its lines at once.
    void AddSection(
        std::u16string_view name,
        const std::vector<std::pair<std::u16string_view, std::u16string_view>>& entries);

    SkinTable Build();

private:
    struct PendingSection {
        std::size_t name = 0;  // offset in text_
        std::size_t firstKey = 0;
        std::size_t lastKey = 0;       // one past
        std::uint32_t nameLength = 0;  // as a key's
        // The low bits of the name's NameHash, all that picks a bucket of an index of fewer than
        // 2^32 names. Taken as the name is written, while it is at hand: the index is built long
        // after, when the names of a large file lie all over its text.
        std::uint32_t hash = 0;
    };

    // Where units more can be written at the end of what is written, the text grown for them.
    // Over a file's own text, what is given lies ahead of what is written, so the text is never
    // grown there and a forward copy never overwrites a unit before it is read.
    char16_t* Room(std::size_t units) {
        if (written_ + units > text_->size()) Grow(units);
        return text_->data() + written_;
    }
    void Grow(std::size_t units);
    // Copies name, lower-cased, to the end of what is written; its offset.
    std::size_t WriteName(std::u16string_view name);
    std::u16string_view NameOf(const SkinTable::Key& key) const;
    // Sorts the last section's keys, keeps the last value of each name and, for keysAlone, the
    // first value of names no earlier section had.
    void EndSection();
    // Whether key is one that no earlier section had; records it when so.
    bool FirstInFile(std::u16string_view key);
    std::vector<std::size_t> SectionsInOrder() const;
    // The index of every section's keys, once the table's contents hold them.
    static void BuildKeyIndex(SkinTable::Contents& table);

    // Open addressing over firstValues_ by folded hash, at most half full, so that a key that
    // every section repeats costs one probe each time and is kept once.
    struct SeenSlot {
        std::size_t hash = 0;
        std::size_t value = 0;  // index in firstValues_ + 1, or 0 when free
    };

    bool keysAlone_;
    std::unique_ptr<std::u16string> text_;
    std::size_t written_ = 0;
    std::vector<SkinTable::Key> keys_;  // each section's, sorted as it ends
    std::vector<PendingSection> sections_;
    std::vector<SkinTable::Key> firstValues_;
    std::vector<SeenSlot> seen_;
    // Whether each section that has keys came after the last one in order, told as each ends.
    bool sectionsInOrder_ = true;
    std::optional<std::size_t> lastWithKeys_;
};

}  // namespace veneerkit
