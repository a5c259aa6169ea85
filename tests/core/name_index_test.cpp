// The hash index that a loaded skin table finds its sections and keys alone by, and the lower-cased
// names a lookup brings to it.
#include "tables/name_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/normalize_name.h"
#include "tables/skin_table.h"

namespace veneerkit {
namespace {

std::u16string Numbered(const char16_t* prefix, std::size_t number) {
    std::u16string name = prefix;
    for (const char digit : std::to_string(number)) name += static_cast<char16_t>(digit);
    return name;
}

// count names that all fall into the first of the buckets an index of count names has.
std::vector<std::u16string> CrowdedNames(std::size_t count) {
    std::size_t buckets = 16;
    while (buckets < count) buckets *= 2;
    std::vector<std::u16string> names;
    for (std::size_t i = 0; names.size() < count; ++i) {
        std::u16string name = Numbered(u"crowd", i);
        if ((NameHash(name) & (buckets - 1)) == 0) names.push_back(std::move(name));
    }
    return names;
}

struct IndexCase {
    const char* what;
    std::vector<std::u16string> names;
    bool built;
};

TEST(NameIndexTest, FindsEveryNameAndNoOtherOrStepsAsideWhenNamesCrowd) {
    std::vector<std::u16string> many;
    for (std::size_t i = 0; i < 20000; ++i) many.push_back(Numbered(u"control", i));
    const IndexCase cases[] = {
        {"one name", {u"button"}, true},
        {"names alike but for their end", many, true},
        {"just as many as a bucket takes", CrowdedNames(NameIndex::kLargestBucket), true},
        {"one more than a bucket takes", CrowdedNames(NameIndex::kLargestBucket + 1), false},
        {"none", {}, false},
    };
    for (const IndexCase& item : cases) {
        SCOPED_TRACE(item.what);
        const auto nameAt = [&](std::size_t i) { return std::u16string_view(item.names[i]); };
        NameIndex index;
        index.Build(item.names.size(), nameAt);
        ASSERT_EQ(index.built(), item.built);
        if (!index.built()) continue;
        for (std::size_t i = 0; i < item.names.size(); ++i)
            ASSERT_EQ(index.Find(item.names[i], NameHash(item.names[i]), item.names.size(), nameAt),
                      i);
        for (const std::u16string& other : {std::u16string(), std::u16string(u"control"),
                                            std::u16string(u"control200000"), u"B" + item.names[0]})
            EXPECT_EQ(index.Find(other, NameHash(other), item.names.size(), nameAt),
                      item.names.size());
    }
}

// A table whose section names crowd one bucket finds them all the same, by its binary search.
TEST(NameIndexTest, TableOfCrowdedNamesFindsThemWithoutTheIndex) {
    const std::vector<std::u16string> names = CrowdedNames(4 * NameIndex::kLargestBucket);
    std::vector<std::u16string> values;
    for (const std::u16string& name : names) values.push_back(u"value of " + name);
    SkinTableBuilder builder(true);
    for (std::size_t i = 0; i < names.size(); ++i)
        builder.AddSection(names[i], {{names[i], values[i]}});
    const SkinTable table = builder.Build();
    for (const std::u16string& name : names) {
        const SkinTable::Section* section = table.FindSection(name);
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->name, name);
        const SkinTable::Key* alone = table.FindKeyAlone(name);
        ASSERT_NE(alone, nullptr);
        EXPECT_EQ(alone->value(), u"value of " + name);
    }
    EXPECT_EQ(table.FindSection(u"crowd"), nullptr);
    EXPECT_EQ(table.FindKeyAlone(u"crowd"), nullptr);
}

// Keys are found through one index of every section's keys: each in its own section only, and all
// of them by the sections' binary searches when the keys of a section crowd one bucket.
TEST(NameIndexTest, KeysAreFoundInTheirOwnSectionWhetherOrNotTheyCrowd) {
    std::vector<std::u16string> crowded;
    const std::size_t count = 4 * NameIndex::kLargestBucket;
    for (std::size_t i = 0; crowded.size() < count; ++i) {
        std::u16string name = Numbered(u"key", i);
        // The first section's keys, in an index of count + 2 keys (16 or more buckets).
        if ((KeyInSectionHash(0, NameHash(name)) & 255) == 0) crowded.push_back(std::move(name));
    }
    std::vector<std::u16string> plain;
    for (std::size_t i = 0; i < count; ++i) plain.push_back(Numbered(u"key", i));
    for (const auto* names : {&plain, &crowded}) {
        SCOPED_TRACE(names == &plain ? "plain" : "crowded");
        std::vector<std::pair<std::u16string_view, std::u16string_view>> first;
        for (const std::u16string& name : *names) first.emplace_back(name, u"first");
        SkinTableBuilder builder(false);
        builder.AddSection(u"a", first);
        builder.AddSection(u"b", {{u"only-b", u"second"}, {(*names)[0], u"second"}});
        const SkinTable table = builder.Build();
        const SkinTable::Section* a = table.FindSection(u"a");
        const SkinTable::Section* b = table.FindSection(u"b");
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        for (const std::u16string& name : *names) {
            const SkinTable::Key* key = table.FindKey(*a, name);
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->value(), u"first");
        }
        const SkinTable::Key* shared = table.FindKey(*b, (*names)[0]);
        ASSERT_NE(shared, nullptr);
        EXPECT_EQ(shared->value(), u"second");
        EXPECT_EQ(table.FindKey(*a, u"only-b"), nullptr);
        EXPECT_EQ(table.FindKey(*b, (*names)[1]), nullptr);
    }
}

// The sections of a table in the order of their lower-cased names, each found by its name: a
// section without keys is left out and, of one name, the later section stays, whatever order the
// file gives them in.
TEST(NameIndexTest, SectionsComeInOrderOfNameWithTheLaterOfOneName) {
    struct Given {
        const char16_t* name;
        const char16_t* value;  // of its one key, none for a section without keys
    };
    struct OrderCase {
        const char* what;
        std::vector<Given> given;
        std::vector<std::pair<std::u16string, std::u16string>> expected;  // name, value
    };
    const std::vector<OrderCase> cases = {
        {"in order",
         {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}},
         {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}}},
        {"reversed",
         {{u"c", u"3"}, {u"b", u"2"}, {u"a", u"1"}},
         {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}}},
        {"one out of order",
         {{u"a", u"1"}, {u"c", u"3"}, {u"b", u"2"}},
         {{u"a", u"1"}, {u"b", u"2"}, {u"c", u"3"}}},
        {"an empty section out of order between two in order",
         {{u"b", u"2"}, {u"a", nullptr}, {u"c", u"3"}},
         {{u"b", u"2"}, {u"c", u"3"}}},
        {"an empty section in order between two out of order",
         {{u"c", u"3"}, {u"d", nullptr}, {u"b", u"2"}},
         {{u"b", u"2"}, {u"c", u"3"}}},
        {"one name in two cases, one after the other",
         {{u"Skin", u"first"}, {u"SKIN", u"second"}},
         {{u"skin", u"second"}}},
        {"one name again after another",
         {{u"a", u"first"}, {u"b", u"2"}, {u"A", u"second"}},
         {{u"a", u"second"}, {u"b", u"2"}}},
        {"one name again after an empty one",
         {{u"a", u"first"}, {u"A", nullptr}},
         {{u"a", u"first"}}},
    };
    for (const OrderCase& item : cases) {
        SCOPED_TRACE(item.what);
        SkinTableBuilder builder(false);
        for (const Given& section : item.given) {
            if (section.value == nullptr)
                builder.AddSection(section.name, {});
            else
                builder.AddSection(section.name, {{u"k", section.value}});
        }
        const SkinTable table = builder.Build();
        ASSERT_EQ(table.sections().size(), item.expected.size());
        for (std::size_t i = 0; i < item.expected.size(); ++i) {
            const auto& [name, value] = item.expected[i];
            EXPECT_EQ(table.sections()[i].name, name);
            const SkinTable::Section* found = table.FindSection(name);
            ASSERT_EQ(found, &table.sections()[i]);
            const SkinTable::Key* key = table.FindKey(*found, u"k");
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->value(), value);
        }
    }
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Names compared four units to a word, then unit by unit: equal at every length around a word's
// edge; unequal by one unit wherever it lies, in the order of that unit's value, or by their
// lengths alone, the shorter first; as a comparison of views gives it.
TEST(NameComparisonTest, EveryLengthAndEveryPlaceOfADifference) {
    const std::u16string name = u"abcdefghijkl";
    for (std::size_t size = 0; size <= name.size(); ++size) {
        const std::u16string_view a(name.data(), size);
        const std::u16string copy(a);
        EXPECT_TRUE(SameName(a, copy)) << size;
        EXPECT_EQ(CompareNames(a, copy), 0) << size;
        const std::u16string_view longer(name.data(), size + 1);
        EXPECT_FALSE(SameName(a, longer)) << size;
        EXPECT_LT(CompareNames(a, longer), 0) << size;
        EXPECT_GT(CompareNames(longer, a), 0) << size;
        for (std::size_t place = 0; place < size; ++place) {
            for (const char16_t unit : {u'\u0001', u'\u0161', u'\uFFFF'}) {
                std::u16string other = copy;
                other[place] = unit;
                EXPECT_FALSE(SameName(a, other)) << size << " " << place;
                EXPECT_EQ(Sign(CompareNames(a, other)), Sign(a.compare(other)))
                    << size << " " << place;
                EXPECT_EQ(Sign(CompareNames(other, a)), Sign(std::u16string_view(other).compare(a)))
                    << size << " " << place;
            }
        }
    }
}

// A lookup's name is lowered into room on the stack up to 64 units, else on the heap, and hashed
// only when an index is searched: either side of that room, the same name and the same hash.
TEST(NormalizedNameTest, LowersAndHashesEitherSideOfItsRoomOnTheStack) {
    for (const std::size_t size : {0, 1, 5, 63, 64, 65, 300}) {
        std::u16string text;
        std::u16string lowered;
        for (std::size_t i = 0; i < size; ++i) {
            const char16_t units[] = {u'A', u'b', u'Z', u'\u00C4', u'9', u'['};
            const char16_t unit = units[i % 6];
            text += unit;
            lowered += unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit;
        }
        SCOPED_TRACE(size);
        const NormalizedName name{std::u16string_view(text)};
        EXPECT_EQ(name.view(), lowered);
        EXPECT_EQ(name.hash(), NameHash(lowered));
        EXPECT_EQ(name.hash(), NameHash(lowered));
    }
}

}  // namespace
}  // namespace veneerkit
