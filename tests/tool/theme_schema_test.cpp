// The theme schema and the value kinds: what the library makes of a value, the schema's file
// format, the schema inferred from reference themes, and the findings a theme gets against one.
#include "checks/theme_schema.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "checks/closest_name.h"
#include "checks/theme_lint.h"
#include "checks/value_kind.h"
#include "platform/utf8_text.h"
#include "temp_folder.h"
#include "theme_files/rgb_colour.h"

namespace veneerkit::tool {
namespace {

// The tables below keep keys, values and names as narrow UTF-8 text, which SCOPED_TRACE can print;
// this turns them into the UTF-16 that the functions under test take.
std::u16string U16(std::string_view text) {
    return platform::DecodeUtf8(text);
}

// Each row sets the colour a value means beside the colour the library makes of it. The two part
// in ways worth tracing: in "300,0,0" the red wraps to 300 - 256 = 44, or 0x2C; "128,128" leaves
// blue at 0; and "rgb( 120 , 190 , 220 )" keeps only its first number, 120 or 0x78, so it comes
// out as 0x780000.
TEST(ValueKind, ReadsColoursAsTheLibraryDoes) {
    const struct {
        const char* text;
        // Whether the text looks like an attempt at a colour, even one that is read wrongly or has
        // no clear meaning, such as "#12345G".
        bool shaped;
        // Empty where the value names no colour: a channel is above 255, one is absent, or a digit
        // is not a digit. Such a row can never be read as meant.
        std::optional<std::uint32_t> meant;
        std::uint32_t read;
        bool readAsMeant;
    } cases[] = {
        {"#78BEDC", true, 0x78BEDC, 0x78BEDC, true},
        {"C0FFEE", true, 0xC0FFEE, 0xC0FFEE, true},
        {"120,190,220", true, 0x78BEDC, 0x78BEDC, true},
        {"rgb(120,190,220)", true, 0x78BEDC, 0x78BEDC, true},
        {"rgb(120, 190, 220)", true, 0x78BEDC, 0x78BEDC, true},
        {"rgb( 120 , 190 , 220 )", true, 0x78BEDC, 0x780000, false},
        {"rgba(120,190,220,0.5)", true, 0x78BEDC, 0x000000, false},
        {"rgb(120 190 220)", true, 0x78BEDC, 0x780000, false},
        {"hsl(0, 100%, 50%)", true, 0xFF0000, 0x000000, false},
        {"red", true, 0xFF0000, 0xBEDE0E, false},
        {"0x78BEDC", true, 0x78BEDC, 0x2178DC, false},
        {"#FFF", true, 0xFFFFFF, 0xFFFF0F /* five digits */, false},
        {"300,0,0", true, std::nullopt, 0x2C0000, false},
        {"128,128", true, std::nullopt, 0x808000, false},
        {"12,34,abc", true, std::nullopt, 0x0C2200, false},
        {"#12345G", true, std::nullopt, 0x123460, false},
        {"Ocean Demo", false, std::nullopt, 0, false},
        {"Segoe UI, Arial", false, std::nullopt, 0, false},
        // Digits alone read as a number first; the library still reads them as this colour.
        {"123456", false, 0x123456, 0x123456, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const ColourReading reading = ReadColour(U16(c.text));
        EXPECT_EQ(reading.shaped, c.shaped);
        EXPECT_EQ(reading.meant, c.meant);
        // The colour read is compared only where it says something. Plain text such as "Ocean
        // Demo" is neither shaped nor read as meant, so its 0 is not checked, while "123456" is
        // not shaped but still has its reading checked.
        if (c.shaped || c.readAsMeant) {
            EXPECT_EQ(HexRgb(reading.read), HexRgb(c.read));
        }
        EXPECT_EQ(reading.readAsMeant, c.readAsMeant);
        // Both halves are needed: "red" has the shape but is read as another colour, and "123456"
        // is read as meant but lacks the shape, so neither counts as a colour.
        EXPECT_EQ(IsColour(U16(c.text)), c.shaped && c.readAsMeant);
    }
}

// One value goes through two functions: ReadInteger sees the value alone, while InferKind also
// weighs the key. That is why 820 under Width is a rectangle but 4 under TabWidth is an integer:
// the whole key has to match, in either case of letters, not just its ending.
TEST(ValueKind, ReadsIntegersAndInfersKinds) {
    const struct {
        const char* key;
        const char* value;
        // True only if nothing but blanks surrounds a number that fits 32 bits: " -12 " and "+5"
        // pass, while "820px" and 99999999999 do not.
        bool whole;
        // What is read even when the value is not whole: the leading number, so "820px" gives 820
        // and "128,128,128" gives 128; 0 where no number leads; and the largest 32-bit value,
        // 2147483647, where the number overflows.
        std::int32_t read;
        ValueKind kind;
    } cases[] = {
        {"TabWidth", "4", true, 4, ValueKind::integer},
        {"Offset", " -12 ", true, -12, ValueKind::integer},
        {"Width", "820", true, 820, ValueKind::rectangle},
        {"width", "+5", true, 5, ValueKind::rectangle},
        {"Width", "820px", false, 820, ValueKind::text},
        {"LineNumbers", "128,128,128", false, 128, ValueKind::colour},
        {"Accent", "rgb(0,105,148)", false, 0, ValueKind::colour},
        {"Big", "99999999999", false, 2147483647, ValueKind::text},
        {"Logo", "images\\logo.png", false, 0, ValueKind::file},
        {"Title", "Ocean Demo", false, 0, ValueKind::text},
        {"FontName", "", false, 0, ValueKind::text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + "=" + c.value);
        const IntegerReading reading = ReadInteger(U16(c.value));
        EXPECT_EQ(reading.whole, c.whole);
        EXPECT_EQ(reading.read, c.read);
        EXPECT_EQ(InferKind(U16(c.key), U16(c.value)), c.kind);
    }
}

// Swapped neighbours ("Titel", "Lfet"), a dropped letter and an added one are close enough to
// suggest. "BACKGROUND" gets no suggestion, because names that differ only in case are the same
// name to the schema's lookups.
TEST(ClosestName, SuggestsOnlyNamesATypoAway) {
    const std::vector<std::u16string> known{u"Background", u"Title", u"Left", u"TextColor"};
    const struct {
        const char* name;
        std::optional<std::u16string> closest;
    } cases[] = {
        {"Backgroud", u"Background"}, {"BACKGROUND", std::nullopt},
        {"Titel", u"Title"},          {"Lfet", u"Left"},
        {"Right", std::nullopt},      {"TextColour", u"TextColor"},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ClosestName(U16(c.name), known), c.closest);
    }
}

TEST(ClosestName, StopsSuggestingOnceItsBudgetIsSpent) {
    const std::vector<std::u16string> known{u"Background", u"Title"};
    // "Backgroud" against "Background" costs 9 x 10 units; "Title" is too far in length to cost.
    const struct {
        // The work allowed, in units of one name's length times the other's. At 90 the comparison
        // just fits; at 89 it does not, so nothing is suggested and the rest of the budget is
        // given up too. With 1000, the 910 left shows that "Title" was charged nothing.
        std::size_t budget;
        std::optional<std::u16string> closest;
        std::size_t left;
    } cases[] = {{90, u"Background", 0}, {89, std::nullopt, 0}, {1000, u"Background", 910}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.budget);
        // ClosestName takes the budget by reference and lowers it, so each case needs a copy of
        // its own that can be read afterwards.
        std::size_t left = c.budget;
        EXPECT_EQ(ClosestName(u"Backgroud", known, left), c.closest);
        EXPECT_EQ(left, c.left);
    }
}

// Shared by three tests, whose expectations depend on its details: the order of the MainWindow
// keys, the default "Untitled", the bounds 0, 1 and 16, and the required Title and Description. A
// change here has to be carried into the findings and messages they expect.
constexpr std::string_view kSchema = R"({
  "format": "veneerkit-theme-schema",
  "version": 1,
  "modules": {
    "common": {
      "sections": {
        "Skin": {"keys": {"Description": {"kind": "text", "required": true}}},
        "Colors": {"keys": {"Accent": {"kind": "colour"}}}
      }
    },
    "main": {
      "sections": {
        "MainWindow": {
          "keys": {
            "Title": {"kind": "text", "required": true, "default": "Untitled",
                      "description": "the window's title"},
            "Left": {"kind": "rectangle", "min": 0},
            "Background": {"kind": "colour"},
            "Icon": {"kind": "file"}
          }
        },
        "Editor": {"keys": {"TabWidth": {"kind": "integer", "min": 1, "max": 16}}}
      }
    }
  }
}
)";

// Lookups ignore case, so the queries are deliberately spelled unlike the schema. The test then
// writes the schema out and reads it back, to show that neither step loses anything.
TEST(ThemeSchema, ReadsWhatItWrites) {
    const ThemeSchema schema = ParseThemeSchema(kSchema);
    ASSERT_EQ(schema.modules.size(), 2u);
    const SchemaKey* title = schema.KeyFor(u"MAIN", u"mainwindow", u"title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->required);
    EXPECT_EQ(title->defaultValue, u"Untitled");
    EXPECT_EQ(title->description, "the window's title");
    // A module reads the common sections too; the common file answers any module's section.
    EXPECT_NE(schema.KeyFor(u"main", u"Colors", u"Accent"), nullptr);
    EXPECT_NE(schema.KeyFor(u"common", u"Editor", u"TabWidth"), nullptr);
    // Accent exists, but in Colors: a named module does not find a key through the wrong section,
    // unlike the common file.
    EXPECT_EQ(schema.KeyFor(u"main", u"MainWindow", u"Accent"), nullptr);
    // The common file answers for a key alone too, as the library's lookup by key does.
    EXPECT_EQ(schema.KeyFor(u"common", u"Elsewhere", u"tabwidth"),
              schema.KeyFor(u"main", u"Editor", u"TabWidth"));
    // "editor" is a section here, not a module, so asking for it as a module finds nothing, even
    // for a section and key that exist.
    EXPECT_EQ(schema.KeyFor(u"editor", u"Editor", u"TabWidth"), nullptr);
    EXPECT_TRUE(schema.KnowsSection(u"main", u"colors"));
    EXPECT_TRUE(schema.KnowsSection(u"common", u"EDITOR"));
    EXPECT_FALSE(schema.KnowsSection(u"editor", u"MainWindow"));
    // The names come in the order the schema gives them, not sorted, and without those of other
    // sections.
    EXPECT_EQ(schema.KeyNames(u"main", u"mainwindow"),
              (std::vector<std::u16string>{u"Title", u"Left", u"Background", u"Icon"}));
    // A copy shares what the lookups indexed, and answers from its own keys.
    const ThemeSchema copy = schema;
    EXPECT_EQ(copy.KeyFor(u"main", u"MainWindow", u"Title")->defaultValue, u"Untitled");
    EXPECT_EQ(ParseThemeSchema(ThemeSchemaJson(schema)).modules.size(), 2u);
    // Comparing the text of two writes covers each member written, such as bounds, defaults and
    // descriptions, which the count of modules above would not notice.
    EXPECT_EQ(ThemeSchemaJson(ParseThemeSchema(ThemeSchemaJson(schema))), ThemeSchemaJson(schema));
}

// As an indented JSON dump lays it out, which schemas written so far have: empty objects on one
// line, names and text escaped only where JSON needs it.
TEST(ThemeSchema, WritesTheLayoutOfAnIndentedJsonDump) {
    // The input is laid out unlike the output and spells é and 中 as escapes, so the expected text
    // can only come from the writer's own layout. Those two come back as plain UTF-8, while the
    // quote, the backslash, the tab and U+0001 stay escaped.
    const std::string read = R"({"format": "veneerkit-theme-schema", "version": 1, "modules": {
        "empty": {"sections": {}},
        "m\u00e9": {"sections": {"Q\"\\\u0001": {"keys": {}}, "S": {"keys": {
            "K\t": {"kind": "integer", "required": true, "min": -5, "max": 9, "default": "\u4e2d"}}}}}}})";
    // The comparison is exact, down to the two-space indent, the order of a key's members and the
    // newline after the last brace. Members the key was not given, here its description, are left
    // out.
    EXPECT_EQ(ThemeSchemaJson(ParseThemeSchema(read)), R"({
  "format": "veneerkit-theme-schema",
  "version": 1,
  "modules": {
    "empty": {
      "sections": {}
    },
    "mé": {
      "sections": {
        "Q\"\\\u0001": {
          "keys": {}
        },
        "S": {
          "keys": {
            "K\t": {
              "kind": "integer",
              "required": true,
              "min": -5,
              "max": 9,
              "default": "中"
            }
          }
        }
      }
    }
  }
}
)");
}

// Each row breaks one rule, and its error names the place as far down as the reader got: the
// module, then the section in brackets, then the key. Names are compared without regard to case,
// so "A" followed by "a" is a repeat, reported in the second spelling.
TEST(ThemeSchema, RefusesWhatIsNoSchemaSayingWhere) {
    // Ends after the comma, so each row that uses it supplies the "modules" member and the closing
    // brace of the whole document.
    const std::string head = R"({"format": "veneerkit-theme-schema", "version": 1, )";
    const struct {
        std::string json;
        // A part of the message, searched for within it, so the words around it may change without
        // breaking the row.
        const char* error;
    } cases[] = {
        {"not json", "is not JSON"},
        {"[]", "is not a JSON object"},
        {R"({"format": "other", "version": 1, "modules": {}})", "\"format\""},
        {R"({"format": "veneerkit-theme-schema", "version": 2, "modules": {}})", "version 2"},
        {head + R"("modules": []})", "\"modules\" is not an object"},
        {head + R"("modules": {"main": {}}})", "module \"main\": has no \"sections\""},
        {head + R"("modules": {"main": {"sections": {"A": {"keys": {"K": {}}}}}}})",
         "module \"main\" [A] K: has no \"kind\""},
        {head + R"("modules": {"main": {"sections": {"A": {"keys": {"K": {"kind": "date"}}}}}}})",
         "\"kind\" is not colour"},
        {head +
             R"("modules": {"main": {"sections": {"A": {"keys": {"K": {"kind": "text", "min": 0}}}}}}})",
         "only integer and rectangle keys have bounds"},
        {head +
             R"("modules": {"main": {"sections": {"A": {"keys": {"K": {"kind": "integer", "min": 5, "max": 1}}}}}}})",
         "\"min\" is above \"max\""},
        {head + R"("modules": {"main": {"sections": {"A": {"keys": {}}, "a": {"keys": {}}}}}})",
         "module \"main\" [a]: is given twice"},
        // A name given twice in the same spelling, at every level, which a JSON reader would
        // otherwise settle by keeping one.
        {R"({"format": "veneerkit-theme-schema", "version": 1, "version": 1, "modules": {}})",
         "\"version\" is given twice"},
        {head + R"("modules": {}, "modules": {}})", "\"modules\" is given twice"},
        {head +
             R"("modules": {"main": {"sections": {"A": {"keys": {"K": {"kind": "text", "description": 1}}}}}}})",
         "module \"main\" [A] K: \"description\" is not a string"},
        {head + R"("modules": {"main": {"sections": {}}, "main": {"sections": {}}}})",
         "module \"main\": is given twice"},
        {head + R"("modules": {"main": {"sections": {}, "sections": {}}}})",
         "module \"main\": \"sections\" is given twice"},
        {head + R"("modules": {"main": {"sections": {"A": {"keys": {}}, "A": {"keys": {}}}}}})",
         "module \"main\" [A]: is given twice"},
        {head +
             R"("modules": {"main": {"sections": {"A": {"keys": {"Left": {"kind": "text"}, "Left": {"kind": "text"}}}}}}})",
         "module \"main\" [A] Left: is given twice"},
        {head +
             R"("modules": {"main": {"sections": {"A": {"keys": {"K": {"kind": "text", "x": 1, "kind": "integer"}}}}}}})",
         "module \"main\" [A] K: \"kind\" is given twice"},
        {head + R"("modules": {"main": {"sections": {"A": {"keys": {}, "keys": {}}}}}})",
         "module \"main\" [A]: \"keys\" is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ParseThemeSchema(c.json);
            // Reached only when nothing was thrown. It records a failure and lets the remaining
            // rows run; an exception of another type is not caught here and fails the test.
            ADD_FAILURE() << "read as a schema";
        } catch (const SchemaError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
}

// GoogleTest builds a new fixture object for each test, so the files one test writes under folder_
// are not seen by another.
class ThemeSchemaFixture : public ::testing::Test {
protected:
    // The path is relative to the temporary folder, with forward slashes and in UTF-8, as in
    // "a/main/skin.ini": theme, module, file.
    void Write(const std::string& relative, const std::string& text) {
        test::WriteFile(folder_.path() / std::filesystem::u8path(relative), text);
    }
    // The name serves both as the folder under folder_ and as the theme's own name. make_preferred
    // gives the path the separators of the platform before it becomes text.
    ThemeFolder Theme(const std::string& name) const {
        return {(folder_.path() / name).make_preferred().u16string(), U16(name)};
    }

    test::TempFolder folder_;
};

// A key is required when both themes set it: Width is, while Logo, Note and Size, set by one theme
// each, are not. Values that agree in kind keep it, so "#102030" and "10,20,30" make a colour; 1
// against "dark" falls back to text.
TEST_F(ThemeSchemaFixture, InfersKindsRequiredKeysAndBoundsFromReferenceThemes) {
    Write("a/common/skin.ini", "[Skin]\nDescription=A\n[Colors]\nAccent=#102030\nShade=1\n");
    Write("a/main/skin.ini", "[Window]\nLeft=-4\nWidth=100\nLogo=images\\a.png\nNote=\n");
    Write("b/common/skin.ini", "[Skin]\nDescription=B\n[Colors]\nAccent=10,20,30\nShade=dark\n");
    Write("b/main/skin.ini", "[Window]\nLeft=4\nWidth=90\n[Extra]\nSize=3\n");
    const ThemeSchema schema = InferThemeSchema({Theme("a"), Theme("b")});
    const struct {
        const char* module;
        const char* section;
        const char* key;
        ValueKind kind;
        bool required;
        // The lower bound is 0 or absent, never the smallest value seen: Width is 100 and 90 yet
        // gets 0, and Left gets none because one theme sets -4.
        std::optional<std::int64_t> min;
    } cases[] = {
        {"common", "Skin", "Description", ValueKind::text, true, std::nullopt},
        {"common", "Colors", "Accent", ValueKind::colour, true, std::nullopt},
        {"common", "Colors", "Shade", ValueKind::text, true, std::nullopt},    // themes disagree
        {"main", "Window", "Left", ValueKind::rectangle, true, std::nullopt},  // one is negative
        {"main", "Window", "Width", ValueKind::rectangle, true, 0},
        {"main", "Window", "Logo", ValueKind::file, false, std::nullopt},
        {"main", "Window", "Note", ValueKind::text, false, std::nullopt},
        {"main", "Extra", "Size", ValueKind::integer, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.module) + " [" + c.section + "] " + c.key);
        // The search goes down level by level rather than through KeyFor, which also looks in the
        // common sections and could hide a key filed under the wrong module. Each ASSERT_NE ends
        // the test before a null pointer is used.
        const SchemaModule* module = schema.FindModule(U16(c.module));
        ASSERT_NE(module, nullptr);
        const SchemaSection* section = module->FindSection(U16(c.section));
        ASSERT_NE(section, nullptr);
        const SchemaKey* key = section->FindKey(U16(c.key));
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->kind, c.kind);
        EXPECT_EQ(key->required, c.required);
        EXPECT_EQ(key->min, c.min);
    }
}

using Found = std::tuple<std::string, std::size_t, std::size_t>;  // rule, line, column

// Lines and columns count from 1. A finding about a key points at its name, past any indent, and
// one about a value points at the value: "Background=" takes 11 columns, so its value starts at
// 12. A missing key is reported at the header of its section.
TEST_F(ThemeSchemaFixture, ChecksAThemeAgainstTheSchema) {
    const ThemeSchema schema = ParseThemeSchema(kSchema);
    const struct {
        const char* name;
        // Without a schema only values shaped like colours can be judged, so "Ocean Demo" and 7
        // pass, whereas "12,34,abc" is still reported.
        bool withSchema;
        const char* mainFile;
        // The complete list in sorted order, so an extra finding fails the row as surely as a
        // missing one.
        std::vector<Found> found;
        const char* message;  // in the first finding
    } cases[] = {
        {"as the schema says",
         true,
         "[MainWindow]\nTitle=Demo\nLeft=10\nBackground=#FFFFFF\n",
         {},
         ""},
        {"a key mistyped",
         true,
         "[MainWindow]\nTitle=Demo\n  Backgroud=#FFFFFF\n",
         {{"unknown-key", 3, 3}},
         "[MainWindow] Backgroud is not a key the host reads (did you mean Background?)"},
        {"a section mistyped: the keys it sets are not missing too",
         true,
         "[MainWndow]\nTitle=Demo\n",
         {{"unknown-section", 1, 1}},
         "section [MainWndow] is not one the host reads (did you mean [MainWindow]?)"},
        {"a required key missing",
         true,
         "[MainWindow]\nLeft=1\n",
         {{"missing-key", 1, 1}},
         "[MainWindow] Title is missing here and in the common file; the host gets its default, "
         "\"Untitled\""},
        {"a colour the library misreads",
         true,
         "[MainWindow]\nTitle=Demo\nBackground=rgb( 120 , 190 , 220 )\n",
         {{"bad-colour", 3, 12}},
         "the host gets #780000, not #78BEDC"},
        {"a common section's colour",
         true,
         "[MainWindow]\nTitle=Demo\n[Colors]\nAccent=red\n",
         {{"bad-colour", 4, 8}},
         "the host gets #BEDE0E, not #FF0000"},
        {"text where a colour is read",
         true,
         "[MainWindow]\nTitle=Demo\nBackground=Ocean Demo\n",
         {{"bad-colour", 3, 12}},
         "is not a colour"},
        {"a word where a number is read",
         true,
         "[MainWindow]\nTitle=Demo\nLeft=ten\n",
         {{"wrong-kind", 3, 6}},
         "the host reads 0"},
        {"below the least",
         true,
         "[MainWindow]\nTitle=Demo\nLeft=-3\n",
         {{"out-of-range", 3, 6}},
         "below 0"},
        {"above the most",
         true,
         "[MainWindow]\nTitle=Demo\n[Editor]\nTabWidth = 20\n",
         {{"out-of-range", 4, 12}},
         "above 16"},
        {"text where the schema says text", true, "[MainWindow]\nTitle=#12345G\n", {}, ""},
        {"an unclosed header names no key",
         true,
         "[MainWindow]\nTitle=Demo\n[Sidebar\n",
         {{"unclosed-section-header", 3, 1}},
         "has no closing"},
        {"allowed by a comment",
         true,
         "[MainWindow]\nTitle=Demo\n; veneerkit-lint: allow unknown-key\nExtra=1\n",
         {},
         ""},
        {"a colour-shaped value, no schema",
         false,
         "[X]\nShade=12,34,abc\nName=Ocean Demo\n",
         {{"bad-colour", 2, 7}},
         "the host gets #0C2200"},
        {"a pair, no schema", false, "[X]\nLineNumbers=128,128\n", {{"bad-colour", 2, 13}}, ""},
        {"a CSS function, no schema",
         false,
         "[X]\nTint=hsl(0, 100%, 50%)\n",
         {{"bad-colour", 2, 6}},
         "not #FF0000"},
        {"colours it reads, no schema",
         false,
         "[X]\nA=#78BEDC\nB=1, 2, 3\nC=rgb(1,2,3)\nD=7\n",
         {},
         ""},
    };
    // Supplies the Description that the schema requires of the common file, so that no row reports
    // it missing. It stays the same for all rows; only the main file is rewritten.
    Write("t/common/skin.ini", "[Skin]\nDescription=T\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("t/main/skin.ini", c.mainFile);
        LintReport report;
        LintTheme(Theme("t"), report, c.withSchema ? &schema : nullptr);
        // Sorting makes the comparison independent of the order in which the checks ran, and
        // settles which finding is the first one whose message is looked at.
        SortFindings(report.findings);
        std::vector<Found> found;
        for (const LintFinding& finding : report.findings)
            found.emplace_back(finding.kind, finding.line, finding.column);
        EXPECT_EQ(found, c.found);
        // The comparison above does not stop the test, so the list may be empty here, and front()
        // on an empty vector is undefined.
        if (!report.findings.empty()) {
            EXPECT_NE(report.findings.front().message.find(c.message), std::string::npos)
                << report.findings.front().message;
        }
    }
}

// The same theme is checked twice, with only the name of one folder changed: first a near miss of
// "main", then a name too far from it to be taken for a typo.
TEST_F(ThemeSchemaFixture, NamesModulesTheHostHasNotAndThoseTheThemeLacks) {
    const ThemeSchema schema = ParseThemeSchema(kSchema);
    Write("t/common/skin.ini", "[Skin]\nDescription=T\n");
    Write("t/mian/skin.ini", "[MainWindow]\nTitle=Demo\n");
    LintReport report;
    LintTheme(Theme("t"), report, &schema);
    std::vector<std::string> rules;
    for (const LintFinding& finding : report.findings) rules.push_back(finding.kind);
    std::sort(rules.begin(), rules.end());
    // The folder a typo away is the one mistake: the module it means is not missing as well.
    EXPECT_EQ(rules, (std::vector<std::string>{"unknown-module"}));
    const LintFinding& unknown = report.findings.front();
    EXPECT_NE(unknown.message.find("did you mean \"main\""), std::string::npos) << unknown.message;
    // The missing module is not dropped silently: it is counted in the hint of the finding that
    // causes it, hence "1 finding".
    EXPECT_NE(unknown.hint.find("fixing this also settles 1 finding it causes"), std::string::npos)
        << unknown.hint;
    EXPECT_EQ(unknown.severity, Severity::error);

    // Another folder no module is leaves the module missing.
    std::filesystem::rename(folder_.path() / "t" / "mian", folder_.path() / "t" / "extras");
    // Starts from an empty report, so that the findings of the first run cannot be counted with
    // those of the second.
    report = {};
    LintTheme(Theme("t"), report, &schema);
    rules.clear();
    for (const LintFinding& finding : report.findings) rules.push_back(finding.kind);
    // Only which rules were broken matters here, so the names are sorted and the expected list is
    // alphabetical.
    std::sort(rules.begin(), rules.end());
    EXPECT_EQ(rules, (std::vector<std::string>{"missing-module", "unknown-module"}));
}

}  // namespace
}  // namespace veneerkit::tool
