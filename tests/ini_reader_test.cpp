// The reader over the private-profile functions of the build's own platform.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ini/ini_reader.h"
#include "temp_folder.h"
#include "text.h"

namespace veneerkit::test {
namespace {

// Checks how the reader turns ini files on disk into section names, entries and single values. The
// tests write a file into the fixture's temporary folder and pass its UTF-16 path to the fixture's
// reader, often with an output list that already holds something, so that a reader that merely
// appended would be caught. The reader goes on answering from content it has read, and listing the
// section names is what makes it read the file again, so the order of writes and calls matters
// here.
class IniReaderTest : public ::testing::Test {
protected:
    std::u16string Write(const std::string& name, std::string_view bytes) {
        const auto path = folder.path() / name;
        WriteFile(path, bytes);
        return path.u16string();
    }

    // The file holds [S] whatever section is asked for, so passing another name tests a missing
    // section. The stale entry must be gone afterwards, and the returned count must match the
    // list.
    std::vector<IniEntry> Entries(const std::string& body, const char16_t* section = u"S") {
        // A path of its own each time: the reader answers a path it has read from that content.
        const std::u16string path = Write("entries" + std::to_string(++entryFiles) + ".ini", "[S]\r\n" + body);
        std::vector<IniEntry> entries{{u"stale", u"stale"}};
        const std::size_t count = reader.ReadSectionEntries(section, path, entries);
        EXPECT_EQ(count, entries.size());
        return entries;
    }

    TempFolder folder;
    IniReader reader;
    int entryFiles = 0;
};

TEST_F(IniReaderTest, SectionNamesInFileOrder) {
    std::vector<std::u16string> names;
    const auto path = Write("a.ini", "[Colors]\r\na=1\r\n[Fonts]\r\nb=2\r\n[Colors2]\r\n");
    // The result is a flag and not a count: three names give 1, as do the 5000 names of the next
    // test, and no names give 0.
    EXPECT_EQ(reader.ReadSectionNames(path, names), 1);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Colors", u"Fonts", u"Colors2"}));

    EXPECT_EQ(reader.ReadSectionNames((folder.path() / "missing.ini").u16string(), names), 0);
    EXPECT_TRUE(names.empty()) << "emptied even when it held names";

    for (const char* body : {"", "x", "[a]", "no sections\r\n", "[]\r\n"}) {
        SCOPED_TRACE(body);
        names = {u"stale"};
        // One file name can serve all the bodies because ReadSectionNames reads the file afresh.
        // "[a]" yields its name even without a line end, while the empty header "[]" yields none.
        const int found = reader.ReadSectionNames(Write("small.ini", body), names);
        EXPECT_EQ(found, names.empty() ? 0 : 1);
        if (std::string_view(body) == "[a]") EXPECT_EQ(names, std::vector<std::u16string>{u"a"});
        else EXPECT_TRUE(names.empty());
    }
}

TEST_F(IniReaderTest, ManySectionNamesGrowTheBuffer) {
    // Short lines make a file whose names need more units than half its bytes.
    std::string body;
    std::vector<std::u16string> expected;
    for (int i = 0; i < 5000; ++i) {
        // For example "[s1234]\n" is 8 bytes, and its name with a closing NUL takes 6 units.
        body += "[s" + std::to_string(i) + "]\n";
        expected.push_back(u"s" + Utf8ToU16(std::to_string(i)));
    }
    std::vector<std::u16string> names;
    EXPECT_EQ(reader.ReadSectionNames(Write("many.ini", body), names), 1);
    EXPECT_EQ(names, expected);
}

TEST_F(IniReaderTest, EntriesAreTrimmedAndCommentsDropped) {
    struct Case {
        std::string body;
        std::vector<IniEntry> expected;
    };
    // The comment is cut off before the line is split at its first "=": "key;note=1" is reduced to
    // "key", which has no "=" left and so gets an empty value. A repeated key keeps both entries,
    // in file order.
    const Case cases[] = {
        {"Text = Red\r\n\tWidth=10   \r\nCaption=Hello World\r\n",
         {{u"Text", u"Red"}, {u"Width", u"10"}, {u"Caption", u"Hello World"}}},
        {"Width=10 ; pixels\r\n", {{u"Width", u"10"}}},
        {"Flag\r\n", {{u"Flag", u""}}},
        {"key;note=1\r\n", {{u"key", u""}}},
        {"k=1\r\nk=2\r\n", {{u"k", u"1"}, {u"k", u"2"}}},
        {"key=abc=d\r\n", {{u"key", u"abc=d"}}},  // a second "=" belongs to the value
        {"e==x\r\n", {{u"e", u"=x"}}},
        {"empty=\r\n", {{u"empty", u""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(Entries(c.body), c.expected);
    }
    EXPECT_TRUE(Entries("a=1\r\n", u"Missing").empty());
}

TEST_F(IniReaderTest, LongValuesAreKeptWholeAndNothingCarriesOver) {
    const std::string first(700, 'a');
    // Shorter than the value before it, so leftovers of the 700 units would show up behind these
    // 600.
    const std::string second(600, 'b');
    const std::string longKey(5000, 'k');
    const std::string longValue(40000, 'v');
    const auto entries = Entries("one=" + first + "\r\ntwo=" + second + "\r\n" + longKey + "=" +
                                 longValue + "\r\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].second, Utf8ToU16(first));
    EXPECT_EQ(entries[1].second, Utf8ToU16(second));
    EXPECT_EQ(entries[2].first, Utf8ToU16(longKey));
    EXPECT_EQ(entries[2].second, Utf8ToU16(longValue));
}

TEST_F(IniReaderTest, SectionsLongerThanTheFirstBufferAreReadWhole) {
    std::string body;
    // With one NUL after each entry this comes to 82,890 units, more than 0x7FFF doubled once
    // (65,534).
    for (int i = 0; i < 6000; ++i) body += "key" + std::to_string(i) + "=value\r\n";
    const auto entries = Entries(body);
    ASSERT_EQ(entries.size(), 6000u);
    EXPECT_EQ(entries.back().first, u"key5999");
}

TEST_F(IniReaderTest, ValueIsCutAtItsCommentAndTrimmedOfSpaces) {
    const auto path = Write("v.ini",
                            "[Skin]\r\nDescription= Ocean Blue ;theme 2\r\nLong=" + std::string(300, 'x') +
                                "\r\n");
    EXPECT_EQ(reader.ReadValue(u"Description", u"Skin", path), u"Ocean Blue");
    EXPECT_EQ(reader.ReadValue(u"Nothing", u"Skin", path), u"");
    // ReadValue stops at 259 units, whereas ReadSectionEntries gives values of any length tested
    // here in full.
    EXPECT_EQ(reader.ReadValue(u"Long", u"Skin", path), std::u16string(259, u'x'));
    EXPECT_EQ(reader.ReadValue(u"Description", u"Skin", (folder.path() / "none.ini").u16string()), u"");
}

// One load reads a file once: a file rewritten after its section list was read is answered from
// the content that list came from, until the reader lists the file's sections again.
TEST_F(IniReaderTest, ReadsAfterTheSectionListComeFromTheSameContent) {
    const auto path = Write("swap.ini", "[Old]\r\nk=old\r\n");
    std::vector<std::u16string> names;
    std::vector<IniEntry> entries;
    ASSERT_EQ(reader.ReadSectionNames(path, names), 1);
    Write("swap.ini", "[New]\r\nk=new\r\n");
    // The disk now holds only [New], so finding [Old] proves that the answer comes from the
    // content already read.
    EXPECT_EQ(reader.ReadSectionEntries(u"Old", path, entries), 1u);
    EXPECT_EQ(entries, (std::vector<IniEntry>{{u"k", u"old"}}));
    EXPECT_EQ(reader.ReadValue(u"k", u"Old", path), u"old");
    ASSERT_EQ(reader.ReadSectionNames(path, names), 1);
    EXPECT_EQ(names, std::vector<std::u16string>{u"New"});
    EXPECT_EQ(reader.ReadSectionEntries(u"Old", path, entries), 0u);
}

// Up to 0x100000 the capacity doubles; beyond that it grows by 0x100000, so 0x300000 gives
// 0x400000 and not 0x600000. Zero means that no larger 32-bit capacity is left, and a caller must
// stop growing there.
TEST(GrownCapacityTest, DoublesThenStepsAndStopsBeforeOverflow) {
    EXPECT_EQ(GrownCapacity(0x7FFF), 0xFFFEu);
    EXPECT_EQ(GrownCapacity(0x80000), 0x100000u);
    EXPECT_EQ(GrownCapacity(0x100000), 0x200000u);
    EXPECT_EQ(GrownCapacity(0x300000), 0x400000u);
    EXPECT_EQ(GrownCapacity(0xFFFFFFFFu), 0u);
}

}  // namespace
}  // namespace veneerkit::test
