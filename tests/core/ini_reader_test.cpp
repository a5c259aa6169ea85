// The reader over the private-profile functions of the build's own platform.
#include "ini/ini_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_folder.h"
#include "text.h"

namespace veneerkit::test {
namespace {

class IniReaderTest : public ::testing::Test {
protected:
    std::u16string Write(const std::string& name, std::string_view bytes) {
        const auto path = folder.path() / name;
        WriteFile(path, bytes);
        return path.u16string();
    }

    // The sections a walk over the file gives, by name, with their entries.
    std::vector<std::pair<std::u16string, std::vector<IniEntry>>> Walk(const std::u16string& path) {
        std::vector<std::pair<std::u16string, std::vector<IniEntry>>> sections;
        if (!reader.BeginSections(path)) return sections;
        std::u16string_view name;
        std::vector<IniEntry> entries{{u"stale", u"stale"}};
        while (reader.NextSection(name, entries)) sections.emplace_back(name, entries);
        return sections;
    }

    std::vector<IniEntry> Entries(const std::string& body) {
        // A path of its own each time: the reader answers a path it has read from that content.
        const auto sections =
            Walk(Write("entries" + std::to_string(++entryFiles) + ".ini", "[S]\r\n" + body));
        EXPECT_EQ(sections.size(), 1u);
        return sections.empty() ? std::vector<IniEntry>() : sections.front().second;
    }

    std::vector<std::u16string> Names(const std::u16string& path) {
        std::vector<std::u16string> names;
        for (const auto& section : Walk(path)) names.push_back(section.first);
        return names;
    }

    TempFolder folder;
    IniReader reader;
    int entryFiles = 0;
};

TEST_F(IniReaderTest, SectionsInFileOrderEachNameOnce) {
    EXPECT_EQ(Names(Write("a.ini", "[Colors]\r\na=1\r\n[Fonts]\r\nb=2\r\n[Colors2]\r\n")),
              (std::vector<std::u16string>{u"Colors", u"Fonts", u"Colors2"}));
    EXPECT_FALSE(reader.BeginSections((folder.path() / "missing.ini").u16string()));

    struct Case {
        std::string body;
        std::vector<std::u16string> names;
    };
    const Case cases[] = {
        {"", {}},
        {"x", {}},
        {"[a]", {u"a"}},
        {"no sections\r\n", {}},
        {"[]\r\n", {}},
        // A repeat reaches the first section of its name, ignoring ASCII case.
        {"[A]\r\nk=1\r\n[b]\r\n[a]\r\nk=2\r\n[A]\r\n", {u"A", u"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        const auto path = Write("small" + std::to_string(++entryFiles) + ".ini", c.body);
        EXPECT_EQ(reader.BeginSections(path), !c.names.empty());
        EXPECT_EQ(Names(path), c.names);
    }
    const auto sections = Walk(Write("repeat.ini", "[A]\r\nk=1\r\n[a]\r\nk=2\r\n"));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections.front().second, (std::vector<IniEntry>{{u"k", u"1"}}));
}

TEST_F(IniReaderTest, ManySections) {
    std::string body;
    std::vector<std::u16string> expected;
    for (int i = 0; i < 5000; ++i) {
        body += "[s" + std::to_string(i) + "]\n";
        expected.push_back(u"s" + Utf8ToU16(std::to_string(i)));
    }
    EXPECT_EQ(Names(Write("many.ini", body)), expected);
}

TEST_F(IniReaderTest, EntriesAreTrimmedAndCommentsDropped) {
    struct Case {
        std::string body;
        std::vector<IniEntry> expected;
    };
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
}

TEST_F(IniReaderTest, LongValuesAreKeptWholeAndNothingCarriesOver) {
    const std::string first(700, 'a');
    const std::string second(600, 'b');
    const std::string longKey(5000, 'k');
    const std::string longValue(40000, 'v');
    const auto entries =
        Entries("one=" + first + "\r\ntwo=" + second + "\r\n" + longKey + "=" + longValue + "\r\n");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].second, Utf8ToU16(first));
    EXPECT_EQ(entries[1].second, Utf8ToU16(second));
    EXPECT_EQ(entries[2].first, Utf8ToU16(longKey));
    EXPECT_EQ(entries[2].second, Utf8ToU16(longValue));
}

TEST_F(IniReaderTest, SectionsLongerThanTheFirstBufferAreReadWhole) {
    std::string body;
    for (int i = 0; i < 6000; ++i) body += "key" + std::to_string(i) + "=value\r\n";
    const auto entries = Entries(body);
    ASSERT_EQ(entries.size(), 6000u);
    EXPECT_EQ(entries.back().first, u"key5999");
}

TEST_F(IniReaderTest, ValueIsCutAtItsCommentAndTrimmedOfSpaces) {
    const auto path = Write("v.ini", "[Skin]\r\nDescription= Ocean Blue ;theme 2\r\nLong=" +
                                         std::string(300, 'x') + "\r\n");
    EXPECT_EQ(reader.ReadValue(u"Description", u"Skin", path), u"Ocean Blue");
    EXPECT_EQ(reader.ReadValue(u"Nothing", u"Skin", path), u"");
    EXPECT_EQ(reader.ReadValue(u"Long", u"Skin", path), std::u16string(259, u'x'));
    EXPECT_EQ(reader.ReadValue(u"Description", u"Skin", (folder.path() / "none.ini").u16string()),
              u"");
}

// One load reads a file once: a file rewritten after a walk began is answered from the content
// that walk came from, until the reader begins a walk again.
TEST_F(IniReaderTest, ReadsAfterAWalkBeganComeFromTheSameContent) {
    const auto path = Write("swap.ini", "[Old]\r\nk=old\r\n");
    ASSERT_TRUE(reader.BeginSections(path));
    Write("swap.ini", "[New]\r\nk=new\r\n");
    std::u16string_view name;
    std::vector<IniEntry> entries;
    ASSERT_TRUE(reader.NextSection(name, entries));
    EXPECT_EQ(name, u"Old");
    EXPECT_EQ(entries, (std::vector<IniEntry>{{u"k", u"old"}}));
    EXPECT_EQ(reader.ReadValue(u"k", u"Old", path), u"old");
    EXPECT_EQ(Names(path), std::vector<std::u16string>{u"New"});
}

}  // namespace
}  // namespace veneerkit::test
