// How a skin load and a theme scan read a file's lines.
#include "ini/ini_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "hostile_skin_shapes.h"
#include "ini/profile_file.h"
#include "skin/skin_context.h"
#include "skin/skin_loader.h"
#include "temp_folder.h"
#include "text.h"

namespace veneerkit::test {
namespace {

using Keys = std::vector<std::pair<std::u16string, std::u16string>>;
using Sections = std::vector<std::pair<std::u16string, Keys>>;

class IniReaderTest : public ::testing::Test {
protected:
    std::u16string Write(const std::string& name, std::string_view bytes) {
        const auto path = folder.path() / name;
        WriteFile(path, bytes);
        return path.u16string();
    }

    // Every section and key of the table, and the keys alone in a last section named "*".
    static Sections Contents(const SkinTable& table) {
        Sections sections;
        const auto keysOf = [](const SkinTable::Key* first, const SkinTable::Key* last) {
            Keys keys;
            for (; first != last; ++first) keys.emplace_back(first->name(), first->value());
            return keys;
        };
        for (const SkinTable::Section& section : table.sections())
            sections.emplace_back(section.name, keysOf(section.begin(), section.end()));
        const auto& alone = table.keysAlone();
        if (!alone.empty())
            sections.emplace_back(u"*", keysOf(alone.data(), alone.data() + alone.size()));
        return sections;
    }

    // What a skin load of the file holds, or nothing when it loads nothing.
    std::optional<Sections> Load(const std::string& body) {
        SkinContext context;
        if (!LoadModuleSkin(context, Write("load" + std::to_string(++files) + ".ini", body)))
            return std::nullopt;
        return Contents(context.moduleSkin);
    }

    Keys KeysOf(const std::string& body) {
        const auto sections = Load("[S]\r\n" + body);
        EXPECT_TRUE(sections && sections->size() == 1);
        return sections && !sections->empty() ? sections->front().second : Keys();
    }

    TempFolder folder;
    IniReader reader;
    int files = 0;
};

TEST_F(IniReaderTest, ALoadReachesTheFirstSectionOfEachName) {
    struct Case {
        std::string body;
        std::optional<Sections> expected;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"x", std::nullopt},
        {"no sections\r\nk=1\r\n", std::nullopt},
        {"[]\r\nk=1\r\n", std::nullopt},
        // A section without keys is listed by the file yet holds nothing.
        {"[a]", Sections{}},
        {"[Colors]\r\na=1\r\n[Fonts]\r\nB=2\r\n[Colors2]\r\n",
         Sections{{u"colors", {{u"a", u"1"}}}, {u"fonts", {{u"b", u"2"}}}}},
        // A repeat reaches the first section of its name, ignoring ASCII case.
        {"[A]\r\nk=1\r\n[b]\r\n[a]\r\nk=2\r\n[A]\r\nj=3\r\n", Sections{{u"a", {{u"k", u"1"}}}}},
        {"[A]\r\nk=1\r\n[a]\r\nk=2\r\n", Sections{{u"a", {{u"k", u"1"}}}}},
        // The lines before the first header, and those under an empty name, belong to none.
        {"k=0\r\n[]\r\nk=1\r\n[ s ]\r\nk=2\r\n", Sections{{u"s", {{u"k", u"2"}}}}},
        {"[z]\rk=1\r[y]\nk=2\n", Sections{{u"y", {{u"k", u"2"}}}, {u"z", {{u"k", u"1"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(Load(c.body), c.expected);
    }
    SkinContext context;
    EXPECT_FALSE(LoadModuleSkin(context, (folder.path() / "missing.ini").u16string()));
}

TEST_F(IniReaderTest, ManySectionsInAnyOrder) {
    std::string body;
    Sections expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string name = "s" + std::to_string((i * 7919) % 5000);
        body += "[" + name + "]\nk=" + std::to_string(i) + "\n";
        expected.emplace_back(Utf8ToU16(name), Keys{{u"k", Utf8ToU16(std::to_string(i))}});
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Load(body), expected);
}

TEST_F(IniReaderTest, KeysAreTrimmedCutAtCommentsAndTheLastValueWins) {
    struct Case {
        std::string body;
        Keys expected;
    };
    const Case cases[] = {
        {"Text = Red\r\n\tWidth=10   \r\nCaption=Hello World\r\n",
         {{u"caption", u"Hello World"}, {u"text", u"Red"}, {u"width", u"10"}}},
        {"Width=10 ; pixels\r\n", {{u"width", u"10"}}},
        {"Flag\r\n", {{u"flag", u""}}},
        {"key;note=1\r\n", {{u"key", u""}}},
        {"k=1\r\nK=2\r\n", {{u"k", u"2"}}},
        {"key=abc=d\r\n", {{u"key", u"abc=d"}}},  // a second "=" belongs to the value
        {"e==x\r\n", {{u"e", u"=x"}}},
        {"empty=\r\n", {{u"empty", u""}}},
        {"=v\r\n", {{u"", u"v"}}},
        {"v=a\vb\v;x\r\n", {{u"v", u"a\vb\v"}}},
        {std::string("k\0x=1\r\nv=a\0b\r\n\0=2\r\n", 19),
         {{u"", u"2"}, {u"k", u"1"}, {u"v", u"a"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(KeysOf(c.body), c.expected);
    }
}

// A host's load builds its table from the file's text; a tool's, from its parse of the file.
TEST_F(IniReaderTest, TheTextAndAParseOfItBuildTheSameTable) {
    std::vector<std::string> bodies = {
        "[S]\r\nk=1\r\n[s]\r\nk=2\r\n[T]\r\nA=1\r\na=2\r\nb;c=3\r\n",
        std::string("[N\0ul]\r\nk\0=1\r\n\0=hidden\r\nv=a\0b\r\n[u]\r\nq", 37),
        "\xEF\xBB\xBF[\xC3\x9C]\nK=v\n[Z]\r=\r[ a ]\n x = 1 ; y \n",
        std::string("\xFF\xFE[\0S\0]\0\n\0k\0=\0v\0", 16),
    };
    for (const test::HostileSkinShape& shape : test::HostileSkinShapes())
        bodies.push_back(shape.text(16 << 10));
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body.substr(0, 40));
        const auto path = Write("same" + std::to_string(++files) + ".ini", body);
        for (const bool common : {false, true}) {
            SkinContext context;
            const bool loaded =
                common ? LoadCommonSkin(context, path) : LoadModuleSkin(context, path);
            SkinTable parsed;
            ASSERT_EQ(
                LoadSkinDocument(std::make_shared<const ProfileDocument>(body), parsed, common),
                loaded);
            const SkinTable& table = common ? context.commonSkin : context.moduleSkin;
            EXPECT_EQ(Contents(table), Contents(parsed));
        }
    }
}

// The bytes of a literal that holds NULs, without the one that ends it.
template <std::size_t size>
std::string Bytes(const char (&literal)[size]) {
    return std::string(literal, size - 1);
}

// A theme scan parses a marker only up to the end of its first "Skin" section: every value of that
// section reads as it does in the whole file, wherever the section lies and however its lines end.
TEST_F(IniReaderTest, AValueReadsAlikeFromTheFileUpToTheEndOfItsSection) {
    std::vector<std::string> bodies = {
        "[Skin]\r\nDescription=first\r\n[Other]\r\nDescription=other\r\n",
        "[Other]\r\nx=1\r\n[skin]\r\n Description = lower ; comment\r\n[T]\r\n",
        "[Skin]\r\n[Skin]\r\nDescription=unreached\r\n",
        "[SKIN]\rDescription=cr\r[X]\rDescription=x\r",
        "[Skin]\n\n  [Next]\nDescription=next\n",
        "[Skin]\r\n[Unclosed\r\nDescription=still in\r\n[X]\r\n",
        "[Skin]\r\nDescription\r\nDescription=second\r\n[X]\r\n",
        "[ Skin ]\r\nDescription=spaced\r\n\r\n[T]\r\nDescription=t\r\n",
        "Description=before any header\r\n[Skin]\r\nDescription=in\r\n",
        "[Other]\r\nDescription=no skin\r\n",
        "[Skin]\r\nDescription=last line, no break",
        Bytes("[Sk\0in]\r\nDescription=cut\r\n[Skin]\r\nDescription=real\r\n["),
        Bytes("[Skin \0x]\r\nDescription=never found\r\n[Skin]\r\nDescription=found\r\n"),
        "\xEF\xBB\xBF[Skin]\nDescription=\xC3\x9C\n[Next]\nDescription=n\n",
        Bytes("\xFF\xFE[\0S\0k\0i\0n\0]\0\n\0D\0=\0v\0\n\0[\0X\0]\0"),
        "",
    };
    for (const test::HostileSkinShape& shape : test::HostileSkinShapes())
        bodies.push_back(shape.text(16 << 10));
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body.substr(0, 40));
        const auto path = Write("part" + std::to_string(++files) + ".ini", body);
        // A section is looked up by its text up to a NUL, trimmed, as the profile reads take it.
        for (const std::u16string& section :
             {std::u16string(u"Skin"), std::u16string(u" skin "), std::u16string(u"skin "),
              std::u16string(u"Skin\0x", 6)}) {
            const ProfileFileRead part = ReadProfileSectionWithVersion(path, section);
            ASSERT_NE(part.document, nullptr);
            IniReader whole;
            for (const std::u16string key : {u"Description", u"D", u"x"})
                EXPECT_EQ(reader.ReadValue(key, section, part.document.get()),
                          whole.ReadValue(key, section, path));
        }
    }
}

// A theme list read again (a forced reload) parses no marker still at the settled version it was
// read at, and parses it again at any other.
TEST_F(IniReaderTest, APartOfASettledFileIsParsedOncePerVersion) {
    const std::filesystem::path path = Write("kept.ini", "[Skin]\r\nDescription=one\r\n[X]\r\n");
    const auto settled = std::filesystem::last_write_time(path) - std::chrono::hours(1);
    std::filesystem::last_write_time(path, settled);
    // Past the margin within which a change could share the last one's time stamps.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const ProfileFileRead first = ReadProfileSectionWithVersion(path.u16string(), u"Skin");
    ASSERT_TRUE(first.document && first.settledVersion);
    EXPECT_EQ(ReadProfileSectionWithVersion(path.u16string(), u"Skin").document, first.document);
    Write("kept.ini", "[Skin]\r\nDescription=two\r\n[X]\r\n");
    std::filesystem::last_write_time(path, settled - std::chrono::seconds(1));
    const ProfileFileRead second = ReadProfileSectionWithVersion(path.u16string(), u"Skin");
    ASSERT_NE(second.document, nullptr);
    EXPECT_EQ(reader.ReadValue(u"Description", u"Skin", second.document.get()), u"two");
}

TEST_F(IniReaderTest, AnEntryReadsAlikeWholeOrSplit) {
    for (const std::u16string line : {u"k=v", u"k", u" k ; x = v", u"k=v;x", u"k = a=b ;c", u"=v",
                                      u"k=", u";k=v", u"k\t=\tv\t"}) {
        SCOPED_TRACE(U16ToUtf8(line));
        const std::size_t equals = line.find(u'=');
        const std::u16string_view whole(line);
        const IniEntry split = equals == std::u16string::npos
                                   ? ReadEntry(whole, std::nullopt)
                                   : ReadEntry(whole.substr(0, equals), whole.substr(equals + 1));
        EXPECT_EQ(split, ReadEntry(whole));
    }
}

TEST_F(IniReaderTest, LongValuesAreKeptWholeAndNothingCarriesOver) {
    const std::string first(700, 'a');
    const std::string second(600, 'b');
    const std::string longKey(5000, 'k');
    const std::string longValue(40000, 'v');
    const auto keys =
        KeysOf("one=" + first + "\r\ntwo=" + second + "\r\n" + longKey + "=" + longValue + "\r\n");
    ASSERT_EQ(keys.size(), 3u);
    EXPECT_EQ(keys[0], std::make_pair(Utf8ToU16(longKey), Utf8ToU16(longValue)));
    EXPECT_EQ(keys[1].second, Utf8ToU16(first));
    EXPECT_EQ(keys[2].second, Utf8ToU16(second));
}

TEST_F(IniReaderTest, LargeSectionsAreReadWhole) {
    std::string body;
    for (int i = 5999; i >= 0; --i) body += "key" + std::to_string(i) + "=value\r\n";
    const auto keys = KeysOf(body);
    ASSERT_EQ(keys.size(), 6000u);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(keys.back().first, u"key999");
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

// A scan reads a file once: a file rewritten after the reader read it is answered from the content
// it read, until it reads another file.
TEST_F(IniReaderTest, ReadsOfOnePathComeFromTheSameContent) {
    const auto path = Write("swap.ini", "[Old]\r\nk=old\r\n");
    EXPECT_EQ(reader.ReadValue(u"k", u"Old", path), u"old");
    Write("swap.ini", "[New]\r\nk=new\r\n");
    EXPECT_EQ(reader.ReadValue(u"k", u"Old", path), u"old");
    EXPECT_EQ(reader.ReadValue(u"k", u"New", path), u"");
    const auto other = Write("other.ini", "[O]\r\nk=o\r\n");
    EXPECT_EQ(reader.ReadValue(u"k", u"O", other), u"o");
    EXPECT_EQ(reader.ReadValue(u"k", u"New", path), u"new");
}

}  // namespace
}  // namespace veneerkit::test
