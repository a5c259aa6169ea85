// Where the parse says each part of a skin file stands, and what it tells apart from what a read
// delivers: the encoding, the sections no read reaches, the lines that hold no key and value.
#include "ini/profile_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ini/reached_sections.h"
#include "text.h"

namespace veneerkit::test {
namespace {

using namespace std::string_literals;

// One entry as "line:keyColumn:valueColumn key=value" ("key" alone without "=").
std::vector<std::string> Placed(const ProfileDocument& document, std::u16string_view section) {
    std::vector<std::string> placed;
    const ProfileDocument::Section* found = document.FindSection(section);
    if (found == nullptr) return placed;
    for (const ProfileDocument::Entry& entry : document.EntriesOf(*found)) {
        std::string text = std::to_string(entry.line) + ":" + std::to_string(entry.keyColumn) +
                           ":" + std::to_string(entry.valueColumn) + " " + U16ToUtf8(entry.key);
        if (entry.value) text += "=" + U16ToUtf8(*entry.value);
        placed.push_back(text);
    }
    return placed;
}

TEST(ProfileDocumentTest, EntriesAndHeadersKeepTheirLinesAndColumns) {
    struct Case {
        const char* label;
        std::string bytes;
        std::vector<std::string> entries;  // of section [S]
        std::size_t headerLine;
        std::size_t headerColumn;  // of its "["
    };
    const Case cases[] = {
        {"LF", "[S]\nk=v\n  a = b\n", {"2:1:3 k=v", "3:3:7 a=b"}, 1, 1},
        {"CR LF is one break", "\r\n[S]\r\nk=v\r\n\r\nx=y\r\n", {"3:1:3 k=v", "5:1:3 x=y"}, 2, 1},
        {"a lone CR ends a line", "[S]\rk=v\r\rx=\r", {"2:1:3 k=v", "4:1:3 x="}, 1, 1},
        {"comments and blank lines count", "; c\n\n  [ S ]  \n;k=v\n\tk=v", {"5:2:4 k=v"}, 3, 3},
        {"after a UTF-8 mark", "\xEF\xBB\xBF[S]\nk=v\n", {"2:1:3 k=v"}, 1, 1},
        {"after a UTF-16 mark", "\xFF\xFE[\0S\0]\0\n\0k\0=\0v\0"s, {"2:1:3 k=v"}, 1, 1},
        {"a bare line and an empty value", "[S]\nbare\nk=\n", {"2:1:0 bare", "3:1:3 k="}, 1, 1},
        {"a later = belongs to the value", "[S]\nk = a=b ; c\n", {"2:1:5 k=a=b ; c"}, 1, 1},
        {"columns count UTF-16 units",
         "\xEF\xBB\xBF[S]\n\xC3\xA9\xF0\x9F\x99\x82=v\n",
         {"2:1:5 \xC3\xA9\xF0\x9F\x99\x82=v"},
         1,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const ProfileDocument document(c.bytes, ProfilePlaces::recorded);
        EXPECT_EQ(Placed(document, u"S"), c.entries);
        const ProfileDocument::Section* section = document.FindSection(u"S");
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(section->line, c.headerLine);
        EXPECT_EQ(section->column, c.headerColumn);
    }
}

TEST(ProfileDocumentTest, RecordsTheSectionsNoReadReaches) {
    const std::string text =
        "top=1\n[Skin]\nA=1\n[Other]\n[skin]\nA=2\n[]\nB=3\n[ SKIN ]\n[Other]\n";
    const ProfileDocument document(text, ProfilePlaces::recorded);
    struct Unreached {
        std::u16string name;
        std::size_t line;
        std::size_t column;
        std::u16string reachedName;
    };
    std::vector<Unreached> found;
    for (const auto& section : document.unreachedSections())
        found.push_back({std::u16string(document.NameOf(section)), section.line, section.column,
                         std::u16string(document.SectionName(section.reachedSection))});
    const std::vector<Unreached> expected = {
        {u"skin", 5, 1, u"Skin"},
        {u"", 7, 1, u""},  // "[]" names the section of the lines before the first header
        {u"SKIN", 9, 1, u"Skin"},
        {u"Other", 10, 1, u"Other"},
    };
    ASSERT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(found[i].name, expected[i].name);
        EXPECT_EQ(found[i].line, expected[i].line);
        EXPECT_EQ(found[i].column, expected[i].column);
        EXPECT_EQ(found[i].reachedName, expected[i].reachedName);
    }
    // The reads are those of the first [Skin] alone.
    EXPECT_EQ(Placed(document, u"SKIN"), (std::vector<std::string>{"3:1:3 A=1"}));
    EXPECT_EQ(document.SectionCount(), 3u);
}

TEST(ProfileDocumentTest, RecordsTheLinesThatHoldNoKeyAndValue) {
    const std::string text =
        "[Toolbar]\nHeight=30\n[Sidebar\nWidth=200\n  just text\n"
        "[Toolbar]\nbare\n[Panel]\n[Open=1\n";
    const ProfileDocument document(text, ProfilePlaces::recorded);
    using Reason = ProfileDocument::IgnoredReason;
    struct Ignored {
        std::size_t line;
        std::size_t column;
        Reason reason;
        std::u16string section;
    };
    const std::vector<Ignored> expected = {
        {3, 1, Reason::unclosedHeader, u"Toolbar"},
        {5, 3, Reason::noEquals, u"Toolbar"},
        // Line 7 lies in a repeated [Toolbar], which no read reaches.
        {9, 1, Reason::unclosedHeader, u"Panel"},
    };
    const auto& ignored = document.ignoredLines();
    ASSERT_EQ(ignored.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ignored[i].line, expected[i].line);
        EXPECT_EQ(ignored[i].column, expected[i].column);
        EXPECT_EQ(ignored[i].reason, expected[i].reason);
        EXPECT_EQ(document.SectionName(ignored[i].section), expected[i].section);
    }
    // The unclosed header's line and the keys after it stay in the section above.
    EXPECT_EQ(Placed(document, u"Toolbar"),
              (std::vector<std::string>{"2:1:8 Height=30", "3:1:0 [Sidebar", "4:1:7 Width=200",
                                        "5:3:0 just text"}));
    EXPECT_EQ(Placed(document, u"Panel"), (std::vector<std::string>{"9:1:7 [Open=1"}));
}

TEST(ProfileDocumentTest, RecordsTheCommentLinesWhereverTheyStand) {
    const ProfileDocument document(
        "; top\n[S]\n  ;  allow x  \nk=v ; not a comment line\n[S]\n;in a repeat\n",
        ProfilePlaces::recorded);
    std::vector<std::pair<std::size_t, std::u16string>> comments;
    for (const auto& comment : document.Comments())
        comments.emplace_back(comment.line, std::u16string(comment.text));
    EXPECT_EQ(comments, (std::vector<std::pair<std::size_t, std::u16string>>{
                            {1, u"top"}, {3, u"allow x"}, {6, u"in a repeat"}}));
    EXPECT_TRUE(ProfileDocument("; c\n").Comments().empty());
}

TEST(ProfileDocumentTest, RecordsTheEncodingItDecoded) {
    struct Case {
        std::string bytes;
        ProfileEncoding encoding;
    };
    const Case cases[] = {
        {"[S]\nk=v\n", ProfileEncoding::ansiCodePage},
        {"", ProfileEncoding::ansiCodePage},
        {"\xEF\xBB\xBF[S]\n", ProfileEncoding::utf8Bom},
        {"\xFF\xFE[\0S\0]\0"s, ProfileEncoding::utf16LittleEndianBom},
        {"\xFE\xFF\0[\0S\0]"s, ProfileEncoding::utf16BigEndianBom},
        // Without a mark, UTF-16 is bytes in the ANSI code page, its NULs among them.
        {"[\0S\0]\0"s, ProfileEncoding::ansiCodePage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const ProfileDocument document(c.bytes);
        EXPECT_EQ(document.encoding(), c.encoding);
        EXPECT_EQ(document.byteCount(), c.bytes.size());
        if (c.encoding != ProfileEncoding::ansiCodePage) {
            EXPECT_EQ(document.SectionNames(), std::u16string(u"S\0", 2));
        }
    }
}

// A UTF-16 file of an odd size: its lone last byte is a unit of its own, whatever the byte order,
// so it reads as one more line. The Windows functions give that line too, but build its unit from
// the byte and whatever lies past the data, which differs from run to run.
TEST(ProfileDocumentTest, ALoneTrailingByteOfUtf16IsAUnitOfItsOwn) {
    const std::string lines[] = {
        "\xFF\xFE[\0S\0]\0\r\0\n\0a\0=\0\x31\0\r\0\n\0x"s,
        "\xFE\xFF\0[\0S\0]\0\r\0\n\0a\0=\0\x31\0\r\0\nx"s,
    };
    for (const std::string& bytes : lines) {
        SCOPED_TRACE(bytes[0] == '\xFF' ? "little endian" : "big endian");
        const ProfileDocument document(bytes);
        const ProfileDocument::Section* section = document.FindSection(u"S");
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(document.Entries(*section), std::u16string(u"a=1\0x\0", 6));
    }
}

// The section each header reaches and the one each name finds, whether the names come in order
// (told apart by their order alone) or not, ASCII case ignored.
TEST(ProfileDocumentTest, EachNameReachesItsFirstSectionInOrderOrNot) {
    struct ReachCase {
        const char* what;
        std::vector<std::u16string> names;
        std::vector<std::size_t> reached;
    };
    const std::vector<ReachCase> cases = {
        {"in order", {u"", u"a", u"b", u"c"}, {0, 1, 2, 3}},
        {"the last again, in another case", {u"", u"a", u"B", u"b"}, {0, 1, 2, 2}},
        {"out of order, then earlier ones again",
         {u"", u"b", u"c", u"A", u"B", u"a", u"d"},
         {0, 1, 2, 3, 1, 3, 4}},
        {"the unnamed one again", {u"", u"a", u"b", u""}, {0, 1, 2, 0}},
        {"a longer name after its start", {u"", u"ab", u"abc", u"Ab"}, {0, 1, 2, 1}},
    };
    for (const ReachCase& item : cases) {
        SCOPED_TRACE(item.what);
        std::vector<std::u16string> names;  // of the sections reached, in index order
        ReachedSections reached;
        const auto nameAt = [&](std::size_t i) { return std::u16string_view(names[i]); };
        for (std::size_t i = 0; i < item.names.size(); ++i) {
            const std::size_t next = reached.count();
            const std::size_t index = reached.Reach(item.names[i], nameAt);
            EXPECT_EQ(index, item.reached[i]) << "header " << i;
            if (index == next) names.push_back(item.names[i]);
        }
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(reached.Find(names[i], nameAt), i);
            std::u16string upper = names[i];
            for (char16_t& unit : upper)
                if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - 32);
            EXPECT_EQ(reached.Find(upper, nameAt), i);
        }
        EXPECT_EQ(reached.Find(u"q", nameAt), reached.count());
        EXPECT_EQ(reached.Find(u"a ", nameAt), reached.count());
    }
}

TEST(ProfileDocumentTest, PlacesChangeNoReadAndCostNothingWhenSkipped) {
    const std::string text = "x\n[A]\nk=1\n[B\nbare\n[a]\nk=2\n[C]\nn=\xC3\xA9;c\n";
    const ProfileDocument placed(text, ProfilePlaces::recorded);
    const ProfileDocument plain(text);
    EXPECT_EQ(placed.SectionNames(), plain.SectionNames());
    ASSERT_EQ(placed.SectionCount(), plain.SectionCount());
    for (std::size_t i = 0; i < plain.SectionCount(); ++i) {
        EXPECT_EQ(placed.SectionName(i), plain.SectionName(i));
        EXPECT_EQ(placed.Entries(placed.SectionAt(i)), plain.Entries(plain.SectionAt(i)));
        EXPECT_EQ(plain.SectionAt(i).line, placed.SectionAt(i).line);
        EXPECT_TRUE(plain.EntriesOf(plain.SectionAt(i)).empty());
    }
    EXPECT_TRUE(plain.unreachedSections().empty());
    EXPECT_TRUE(plain.ignoredLines().empty());
    EXPECT_EQ(placed.unreachedSections().size(), 1u);
    EXPECT_EQ(placed.ignoredLines().size(), 3u);  // "x", "[B", "bare"
}

}  // namespace
}  // namespace veneerkit::test
