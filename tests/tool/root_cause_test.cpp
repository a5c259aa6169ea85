// One finding per mistake: each structural mistake an author makes is reported alone, at its
// place, and the findings it would otherwise set off are counted in its hint; the same on every
// build, whatever case its names ignore.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "checks/theme_lint.h"
#include "checks/theme_schema.h"
#include "platform/platform.h"
#include "temp_folder.h"
#include "text.h"

namespace veneerkit::tool {
namespace {

using namespace std::string_literals;

// The counts in the expected hints follow from this schema: main has five required keys, three of
// them in Button, and common has two. Icon is optional, so leaving it out costs nothing. Selection
// has a default and Shade a description because two cases look for these in the finding. Adding a
// required key changes the counts.
constexpr const char* kSchema = R"({"format": "veneerkit-theme-schema", "version": 1, "modules": {
  "common": {"sections": {"Skin": {"keys": {"Description": {"kind": "text", "required": true}}},
                          "Colors": {"keys": {"Text": {"kind": "colour", "required": true}}}}},
  "main": {"sections": {
    "Toolbar": {"keys": {"Height": {"kind": "integer", "required": true, "min": 0},
                         "Icon": {"kind": "file"}}},
    "Button": {"keys": {"Label": {"kind": "text", "required": true},
                        "Width": {"kind": "integer", "required": true, "max": 100},
                        "Shade": {"kind": "colour", "required": true,
                                  "description": "the colour of a button"}}},
    "Editor": {"keys": {"Selection": {"kind": "colour", "required": true, "default": "#3399FF",
                                      "description": "the colour behind selected text"}}}}}}})";

// Gives every required key of main, so a case that uses it shows only its own mistake. It has
// eight lines, and the first ten bytes are "[Toolbar]" and its line break, which the image case
// skips to put an Icon line there.
constexpr const char* kMain =
    "[Toolbar]\nHeight=30\n[Button]\nLabel=Go\nWidth=80\nShade=#102030\n[Editor]\n"
    "Selection=#203040\n";

// Puts a zero after each character, which is right for ASCII only. The braces build a string of
// two characters, the second being the zero.
std::string Utf16LeWithoutBom(std::string_view ascii) {
    std::string bytes;
    for (const char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

struct Expected {
    std::string file;  // relative to the skins folder, "/"-separated
    std::string rule;
    // Lines and columns count from 1. Both stay 0 for a finding about a whole folder or file.
    std::size_t line = 0;
    std::size_t column = 0;
    Severity severity = Severity::error;
    std::string saying;    // in its message or hint
    // When empty, the test does not look at the finding's fixes.
    std::u16string fixed;  // what its fix writes, when it has one
    // Equal columns mean an insertion: "[Button" ends at column 7, so "]" goes in at 8. In "[
    // Buton ]" the name fills columns 3 to 7, so the replacement runs from 3 to 8.
    std::size_t from = 0;  // the column it writes from, on the finding's line
    std::size_t to = 0;    // and the column past what it replaces
};

TEST(RootCause, EachMistakeIsOneFindingAtItsCause) {
    struct Case {
        const char* label;
        // The paths start inside the theme, while the file expected in the finding starts with the
        // theme's own folder "t".
        std::vector<std::pair<std::string, std::string>> files;  // the theme's, "/"-separated
        Expected found;
    };
    // Gives both required keys of common, so this file adds no finding of its own.
    const std::string common = "[Skin]\nDescription=T\n[Colors]\nText=#000000\n";
    // With "[Button" unclosed, its three keys would be unknown in Toolbar and also missing from
    // Button, which makes the 6 in the hint. With "[ Buton ]" only the three missing ones follow.
    // On the last line nothing follows, since a full Button stands above. An empty value is
    // reported at column 11, just after "Selection=", and a missing key at the header of its
    // section.
    const Case cases[] = {
        {"an unclosed header: its keys are neither unknown above nor missing below",
         {{"common/skin.ini", common},
          {"main/skin.ini",
           "[Toolbar]\nHeight=30\n[Button\nLabel=Go\nWidth=80\nShade=#102030\n[Editor]\n"
           "Selection=#203040\n"}},
         {"t/main/skin.ini", "unclosed-section-header", 3, 1, Severity::error,
          "fixing this also settles 6 findings it causes", u"]", 8, 8}},
        {"an unclosed header on the last line, which ends the file",
         {{"common/skin.ini", common}, {"main/skin.ini", std::string(kMain) + "  [Button  "}},
         {"t/main/skin.ini", "unclosed-section-header", 9, 3, Severity::error, "has no closing",
          u"]", 10, 10}},
        {"a section a typo away from one the host reads",
         {{"common/skin.ini", common},
          {"main/skin.ini",
           "[Toolbar]\nHeight=30\n[ Buton ]\nLabel=Go\nWidth=80\nShade=#102030\n[Editor]\n"
           "Selection=#203040\n"}},
         {"t/main/skin.ini", "unknown-section", 3, 1, Severity::error,
          "fixing this also settles 3 findings it causes", u"Button", 3, 8}},
        {"UTF-16 without a byte order mark",
         {{"common/skin.ini", common}, {"main/skin.ini", Utf16LeWithoutBom(kMain)}},
         {"t/main/skin.ini", "utf16-without-bom", 1, 1, Severity::error,
          "fixing this also settles 5 findings it causes", u"", 0, 0}},
        {"a common file in UTF-16 without a byte order mark",
         {{"common/skin.ini", Utf16LeWithoutBom(common)}, {"main/skin.ini", kMain}},
         {"t/common/skin.ini", "utf16-without-bom", 1, 1, Severity::error,
          "fixing this also settles 2 findings it causes", u"", 0, 0}},
        {"a module folder a typo away",
         {{"common/skin.ini", common}, {"mian/skin.ini", kMain}},
         {"t/mian/skin.ini", "unknown-module", 0, 0, Severity::error,
          "fixing this also settles 1 finding it causes", u"", 0, 0}},
        {"a module folder in another case",
         {{"common/skin.ini", common}, {"Main/skin.ini", kMain}},
         {"t/Main", "name-case-differs", 0, 0, Severity::error, "rename the folder to \"main\"",
          u"", 0, 0}},
        {"a module's skin file in another case",
         {{"common/skin.ini", common}, {"main/Skin.INI", kMain}},
         {"t/main/Skin.INI", "name-case-differs", 0, 0, Severity::error,
          "rename it to \"skin.ini\"", u"", 0, 0}},
        {"the common folder in another case",
         {{"Common/skin.ini", common}, {"main/skin.ini", kMain}},
         {"t/Common", "name-case-differs", 0, 0, Severity::error, "rename it to \"common\"", u"", 0,
          0}},
        {"an image named in another case than on disk",
         {{"common/skin.ini", common},
          {"main/skin.ini", "[Toolbar]\nIcon=Images\\App.png\n"s + (kMain + 10)},
          {"main/images/app.png", "PNG"}},
         {"t/main/skin.ini", "name-case-differs", 2, 6, Severity::error,
          "write \"images\\app.png\", as the file is named", u"images\\app.png", 6, 20}},
        {"a value present but empty",
         {{"common/skin.ini", common},
          {"main/skin.ini",
           "[Toolbar]\nHeight=30\n[Button]\nLabel=Go\nWidth=80\nShade=#102030\n[Editor]\n"
           "Selection=\n"}},
         {"t/main/skin.ini", "missing-key", 8, 11, Severity::error,
          "[Editor] Selection is empty here and not given in the common file; the host gets its "
          "default, \"#3399FF\"",
          u"", 0, 0}},
        {"a key missing: the schema's description in the hint",
         {{"common/skin.ini", common},
          {"main/skin.ini",
           "[Toolbar]\nHeight=30\n[Button]\nLabel=Go\nWidth=80\n[Editor]\nSelection=#203040\n"}},
         {"t/main/skin.ini", "missing-key", 3, 1, Severity::error,
          "add Shade= to [Button] (the colour of a button)", u"", 0, 0}},
    };
    const ThemeSchema schema = ParseThemeSchema(kSchema);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for each case, so that no file is left over from the one before. Where the
        // disk ignores case, "Main" and "main" would otherwise be the same folder.
        test::TempFolder folder;
        for (const auto& [name, text] : c.files)
            test::WriteFile(folder.path() / "t" / std::filesystem::u8path(name), text);
        LintReport report;
        // The path gets the platform's separators before it is passed on. The schema is parsed
        // once and only lent to each run.
        LintTheme(ThemeFolder{(folder.path() / "t").make_preferred().u16string(), u"t"}, report,
                  &schema);
        // Any second finding is a failure, even a correct one: consequences belong in the hint of
        // their cause. The test stops here because the lines below use the first finding.
        ASSERT_EQ(report.findings.size(), 1u) << report.findings.front().kind;
        const LintFinding& found = report.findings.front();
        std::u16string file = test::Utf8ToU16(c.found.file);
        // The table writes paths with "/", but a finding names its file with the platform's
        // separator.
        std::replace(file.begin(), file.end(), u'/', platform::PathSeparator());
        EXPECT_EQ(found.file, file);
        EXPECT_EQ(found.kind, c.found.rule) << found.message;
        EXPECT_EQ(found.line, c.found.line);
        EXPECT_EQ(found.column, c.found.column);
        EXPECT_EQ(found.severity, c.found.severity);
        // Some texts in the table belong to the message and others to the hint, so either place
        // will do.
        EXPECT_TRUE(found.message.find(c.found.saying) != std::string::npos ||
                    found.hint.find(c.found.saying) != std::string::npos)
            << found.message << "; " << found.hint;
        if (c.found.fixed.empty()) continue;
        ASSERT_EQ(found.fixes.size(), 1u);
        // One edit is enough for each fix in the table, so the fix can be compared as a single
        // replacement.
        ASSERT_EQ(found.fixes[0].edits.size(), 1u);
        const TextEdit& edit = found.fixes[0].edits[0];
        EXPECT_EQ(edit.text, c.found.fixed);
        // The edit must begin and end on the line of the finding, which is why the table gives
        // only columns for it.
        EXPECT_EQ(edit.line, found.line);
        EXPECT_EQ(edit.endLine, found.line);
        EXPECT_EQ(edit.column, c.found.from);
        EXPECT_EQ(edit.endColumn, c.found.to);
    }
}

}  // namespace
}  // namespace veneerkit::tool
