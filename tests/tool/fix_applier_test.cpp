// lint --fix: each finding's sole fix made to the file's bytes, every other byte kept, and a
// theme holding each mistake lint can fix mended to a clean lint.
#include "checks/fix_applier.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "checks/theme_lint.h"
#include "checks/theme_schema.h"
#include "package/solid_png.h"
#include "platform/utf8_text.h"
#include "temp_folder.h"

namespace veneerkit::tool {
namespace {

// Follows each character with a zero byte, which is right for ASCII only. No byte order mark is
// added, so the cases put one in front where they need it.
std::string Utf16Le(std::string_view ascii) {
    std::string bytes;
    for (const char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

// Builds an edit within one line. Columns count from 1 and the end is not included, so equal
// columns make an insertion.
TextEdit Edit(std::size_t line, std::size_t column, std::size_t endColumn, std::u16string text) {
    return {line, column, line, endColumn, std::move(text)};
}

class FixApplier : public ::testing::Test {
protected:
    void Write(const std::string& relative, const std::string& bytes) {
        // u8path takes the name as UTF-8 whatever the system's code page is.
        test::WriteFile(folder_.path() / std::filesystem::u8path(relative), bytes);
    }
    std::string Read(const std::string& relative) const {
        // Binary mode keeps CR LF and the zero bytes of UTF-16 as they are on disk.
        std::ifstream in(folder_.path() / std::filesystem::u8path(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // The name t is also the first part of the findings' paths, which is how a finding is matched
    // to this theme's files.
    ThemeFolder Theme() const {
        return {(folder_.path() / "t").make_preferred().u16string(), u"t"};
    }
    // The path and rule are the same for all findings made here; the cases differ in the fixes
    // alone.
    LintFinding Finding(std::vector<LintFix> fixes, std::size_t line = 1) const {
        LintFinding finding =
            MakeFinding(JoinPath({u"t", u"main", u"skin.ini"}), line, 1, "bad-colour", "a mistake");
        finding.fixes = std::move(fixes);
        return finding;
    }

    test::TempFolder folder_;
};

// Columns refer to the text as it was before any fix. In the second case ] goes in at column 3 and
// B replaces column 2 of the same line, so [A becomes [B] whichever is applied first. Text edits
// and a new encoding for one file are not mixed: one kind is made and the other waits for a later
// run.
TEST_F(FixApplier, MakesEachFixInTheFilesOwnEncodingAndKeepsTheRest) {
    const struct {
        const char* name;
        std::string before;
        std::vector<std::vector<LintFix>> findings;  // each finding's fixes
        std::string after;                           // empty: nothing changes
        // Matched as a part of the reason, so the rest of the message may be worded freely.
        const char* skipped = "";                    // a part of the reason, when one is skipped
        // Counts fixes put off to a later run, which are not the same as skipped ones and bring no
        // reason.
        std::size_t waiting = 0;
    } cases[] = {
        {"a replacement, CR LF and the last line kept",
         "[A]\r\nx=#FFF\r\ny=1",
         {{{"write #FFFFFF", {Edit(2, 3, 7, u"#FFFFFF")}}}},
         "[A]\r\nx=#FFFFFF\r\ny=1"},
        {"an insertion and a replacement on one line, and one on another",
         "[A\nx=1\n",
         {{{"close", {Edit(1, 3, 3, u"]")}}},
          {{"rename", {Edit(1, 2, 3, u"B")}}},
          {{"value", {Edit(2, 3, 4, u"2")}}}},
         "[B]\nx=2\n"},
        {"UTF-8 with its mark, text past ASCII on the line",
         "\xEF\xBB\xBF[A]\nt=\xC3\xA9 #FFF\n",
         {{{"w", {Edit(2, 5, 9, u"#FFFFFF")}}}},
         "\xEF\xBB\xBF[A]\nt=\xC3\xA9 #FFFFFF\n"},
        {"UTF-16 big-endian with its mark",
         std::string("\xFE\xFF\0[\0A\0]", 8),
         {{{"w", {Edit(1, 2, 3, u"\u00E9")}}}},
         std::string("\xFE\xFF\0[\0\xE9\0]", 8)},
        {"a UTF-16 mark added, the bytes kept",
         Utf16Le("[A]\r\nx=1\r\n"),
         {{{"mark",
            {},
            Reencoding{FileEncoding::utf16LittleEndian, FileEncoding::utf16LittleEndian}}}},
         "\xFF\xFE" + Utf16Le("[A]\r\nx=1\r\n")},
        {"UTF-8 without a mark, saved as UTF-16 with one",
         "[\xC3\xA9]\n",
         {{{"utf16", {}, Reencoding{FileEncoding::utf8, FileEncoding::utf16LittleEndian}}}},
         "\xFF\xFE" + std::string("[\0\xE9\0]\0\n\0", 8)},
        {"an edit waits for the new encoding",
         Utf16Le("[A\n"),
         {{{"mark",
            {},
            Reencoding{FileEncoding::utf16LittleEndian, FileEncoding::utf16LittleEndian}}},
          {{"close", {Edit(1, 3, 3, u"]")}}}},
         "\xFF\xFE" + Utf16Le("[A\n"),
         "",
         1},
        {"a new encoding waits for the edits",
         "[A\n",
         {{{"close", {Edit(1, 3, 3, u"]")}}},
          {{"mark", {}, Reencoding{FileEncoding::utf8, FileEncoding::utf8}}}},
         "[A]\n",
         "",
         1},
        {"a finding with two fixes is left to the author",
         "[A]\n",
         {{{"one", {Edit(1, 2, 3, u"B")}}, {"two", {Edit(1, 2, 3, u"C")}}}},
         ""},
        {"a second fix over the same text",
         "[A]\n",
         {{{"one", {Edit(1, 2, 3, u"B")}}}, {{"two", {Edit(1, 1, 4, u"[C]")}}}},
         "[B]\n",
         "changes text another fix changes"},
        {"two insertions at one place",
         "[A\n",
         {{{"one", {Edit(1, 3, 3, u"]")}}}, {{"two", {Edit(1, 3, 3, u"]")}}}},
         "[A]\n",
         "changes text another fix changes"},
        {"a line the file lacks", "[A]\n", {{{"w", {Edit(3, 1, 1, u"x")}}}}, "", "no such line"},
        {"a column past the line", "[A]\n", {{{"w", {Edit(1, 4, 6, u"x")}}}}, "", "no such column"},
        {"an edit over two lines",
         "[A]\nx=1\n",
         {{{"w", {{1, 1, 2, 1, u""}}}}},
         "",
         "more than one line"},
        {"a line past ASCII without a mark",
         "[A]\nt=\xE9 #FFF\n",
         {{{"w", {Edit(2, 5, 9, u"#FFFFFF")}}}},
         "",
         "cannot be written back"},
        {"text the ANSI code page may not hold",
         "[A]\n",
         {{{"w", {Edit(1, 2, 3, u"\u00E9")}}}},
         "",
         "cannot hold the new text"},
        {"a mark where there is one",
         "\xEF\xBB\xBF[A]\n",
         {{{"mark", {}, Reencoding{FileEncoding::utf8, FileEncoding::utf8}}}},
         "",
         "has a byte order mark already"},
        {"bytes that are not what the fix reads them as",
         "[\xE9]\n",
         {{{"utf16", {}, Reencoding{FileEncoding::utf8, FileEncoding::utf16LittleEndian}}}},
         "",
         "not all of the encoding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write("t/main/skin.ini", c.before);
        std::vector<LintFinding> findings;
        // Each inner list becomes one finding. That matters for the case with two fixes in one
        // finding: it offers a choice, so it is neither made nor reported as skipped.
        for (const std::vector<LintFix>& fixes : c.findings) findings.push_back(Finding(fixes));
        const FixPlan plan = PlanFixes({Theme()}, findings);
        // A file that would not change must not be in the plan at all, so that saving does not
        // rewrite it.
        if (c.after.empty()) {
            EXPECT_TRUE(plan.files.empty());
        } else {
            ASSERT_EQ(plan.files.size(), 1u);
            // The plan carries the old bytes beside the new ones.
            EXPECT_EQ(plan.files[0].before, c.before);
            EXPECT_EQ(plan.files[0].after, c.after);
        }
        if (*c.skipped == '\0') {
            // The text after << is evaluated only when the check fails, and then the list has a
            // front.
            EXPECT_TRUE(plan.skipped.empty()) << plan.skipped.front();
        } else {
            ASSERT_EQ(plan.skipped.size(), 1u);
            EXPECT_NE(plan.skipped[0].find(c.skipped), std::string::npos) << plan.skipped[0];
        }
        EXPECT_EQ(plan.waiting, c.waiting);
        // Saving returns its problems, so an empty result means success, including for a plan
        // without files.
        EXPECT_TRUE(SaveFixedFiles(plan).empty());
        // Reads the disk again, also where nothing was planned, to show that the file still has
        // its old bytes.
        EXPECT_EQ(Read("t/main/skin.ini"), c.after.empty() ? c.before : c.after);
    }
}

// A theme file others read, as in a host's folder, stays readable to them once fixed.
TEST_F(FixApplier, KeepsWhoMayReadTheFile) {
    namespace fs = std::filesystem;
    Write("t/main/skin.ini", "[A\n");
    const fs::path file = folder_.path() / "t" / "main" / "skin.ini";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    // Read back and not taken from the call above, since a platform may keep only some of the bits
    // asked for.
    const fs::perms before = fs::status(file).permissions();
    const FixPlan plan = PlanFixes({Theme()}, {Finding({{"close", {Edit(1, 3, 3, u"]")}}})});
    EXPECT_TRUE(SaveFixedFiles(plan).empty());
    EXPECT_EQ(Read("t/main/skin.ini"), "[A]\n");
    EXPECT_EQ(fs::status(file).permissions(), before);
}

TEST_F(FixApplier, LeavesALinkAndWhatItLeadsToAsTheyAre) {
    Write("outside.ini", "[A\n");
    // The link is made inside t/main, so that folder has to exist first.
    Write("t/main/.keep", "");
    const std::filesystem::path link = folder_.path() / "t" / "main" / "skin.ini";
    std::error_code error;
    std::filesystem::create_symlink(folder_.path() / "outside.ini", link, error);
    // Making links can need a privilege, as on Windows; without it the test is skipped and not
    // failed.
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    const FixPlan plan = PlanFixes({Theme()}, {Finding({{"close", {Edit(1, 3, 3, u"]")}}})});
    EXPECT_TRUE(plan.files.empty());
    ASSERT_EQ(plan.skipped.size(), 1u);
    EXPECT_NE(plan.skipped[0].find("a link"), std::string::npos) << plan.skipped[0];
    // Both ends are checked: writing through the link would change outside.ini, and replacing the
    // file would turn the link into a plain one.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(Read("outside.ini"), "[A\n");
}

TEST_F(FixApplier, ShowsTheChangesAsAUnifiedDiff) {
    std::string before;
    for (int line = 1; line <= 20; ++line) before += "k" + std::to_string(line) + "=1\n";
    Write("t/main/skin.ini", before);
    // A new encoding has no changed lines to show, so the diff tells of this file in a # line and
    // not in a hunk.
    Write("t/common/skin.ini", Utf16Le("[Skin]\n"));
    std::vector<LintFinding> findings = {Finding({{"a", {Edit(2, 4, 5, u"2")}}}, 2),
                                         Finding({{"b", {Edit(5, 4, 5, u"x\ny")}}}, 5),
                                         Finding({{"c", {Edit(19, 1, 4, u"K19")}}}, 19)};
    LintFinding mark =
        MakeFinding(JoinPath({u"t", u"common", u"skin.ini"}), 1, 1, "utf16-without-bom", "no mark");
    mark.fixes = {{"add a UTF-16 (little-endian) byte order mark",
                   {},
                   Reencoding{FileEncoding::utf16LittleEndian, FileEncoding::utf16LittleEndian}}};
    // Added last, yet its file comes first in the diff below, so the output does not follow the
    // order of the findings.
    findings.push_back(mark);
    EXPECT_EQ(UnifiedDiff(PlanFixes({Theme()}, findings)),
              "# t/common/skin.ini: line 1: add a UTF-16 (little-endian) byte order mark\n"
              "--- a/t/main/skin.ini\n+++ b/t/main/skin.ini\n"
              "@@ -1,8 +1,9 @@\n k1=1\n-k2=1\n+k2=2\n k3=1\n k4=1\n-k5=1\n+k5=x\n+y\n k6=1\n"
              " k7=1\n k8=1\n"
              "@@ -16,5 +17,5 @@\n k16=1\n k17=1\n k18=1\n-k19=1\n+K19=1\n k20=1\n");
}

// The contrast rule sets the common file's Text against its Background, which ties the
// low-contrast finding to two colours that are themselves written wrongly at first.
constexpr const char* kSchema = R"({
  "format": "veneerkit-theme-schema", "version": 1,
  "modules": {
    "common": {"sections": {"Skin": {"keys": {"Description": {"kind": "text"}}},
      "Colors": {"keys": {"Text": {"kind": "colour"}, "Background": {"kind": "colour"}}}}},
    "main": {"sections": {"Toolbar": {"keys": {"Background": {"kind": "colour"},
                                               "Accent": {"kind": "colour"}}}}},
    "editor": {"sections": {"Editor": {"keys": {"Title": {"kind": "text"}}}}}
  },
  "contrast": [{"name": "text", "as": "text", "foreground": ["common/Colors/Text"],
                "background": ["common/Colors/Background"]}]
})";

TEST_F(FixApplier, MendsAThemeHoldingEachMistakeItCanFixToACleanLint) {
    const ThemeSchema schema = ParseThemeSchema(kSchema);
    // Uses CR LF and two colour forms to be rewritten: #000 doubles its digits to #000000, and hsl
    // with full lightness is white, #FFFFFF.
    const std::string common =
        "[Skin]\r\nDescription=T\r\n[Colors]\r\nText=#000\r\n"
        "Background=hsl(0, 0%, 100%)\r\n";
    // Saved below as UTF-16 without a mark. Its two colours need mending too, but lint cannot
    // report them until the mark is there.
    const std::string main = "; toolbar\n[Toolbar]\nBackground=rgba(255, 0, 0, 1)\nAccent=#ABC\n";
    // One letter past ASCII in UTF-8 without a mark; adding the mark is the whole fix.
    const std::string editor = "[Editor]\nTitle=Caf\xC3\xA9\n";
    Write("t/common/skin.ini", common);
    Write("t/main/skin.ini", Utf16Le(main));
    Write("t/editor/skin.ini", editor);
    LintReport report;
    LintTheme(Theme(), report, &schema);
    std::vector<std::string> rules;
    for (const LintFinding& finding : report.findings) rules.push_back(finding.kind);
    // The contrast is of what the host reads: the colours as the library misreads them.
    EXPECT_EQ(rules, (std::vector<std::string>{"bad-colour", "low-contrast", "bad-colour",
                                               "non-ascii-without-bom", "utf16-without-bom"}));
    // The mark first; the lint after it finds the main file's colours.
    for (int round = 0; round < 3 && !report.findings.empty(); ++round) {
        // The first round mends the common file and adds both marks, the second rewrites the main
        // file's colours. The limit of three keeps a fix that does not take from looping forever.
        const FixPlan plan = PlanFixes({Theme()}, report.findings);
        // The low-contrast finding must not show up as skipped either; it goes away once the
        // colours are written in full.
        EXPECT_TRUE(plan.skipped.empty()) << plan.skipped.front();
        EXPECT_TRUE(SaveFixedFiles(plan).empty());
        // Starts from an empty report, so the loop's condition sees the new lint's findings alone.
        report = {};
        LintTheme(Theme(), report, &schema);
    }
    // Names each finding still left, which tells more than a bare count would.
    for (const LintFinding& finding : report.findings) ADD_FAILURE() << finding.message;
    // The CR LF line ends outlast the colour fixes.
    EXPECT_EQ(Read("t/common/skin.ini"),
              "[Skin]\r\nDescription=T\r\n[Colors]\r\nText=#000000\r\n"
              "Background=#FFFFFF\r\n");
    // Two rounds of saving meet here: the mark from one, the colours from the next, still in
    // UTF-16 throughout.
    EXPECT_EQ(Read("t/main/skin.ini"),
              "\xFF\xFE" + Utf16Le("; toolbar\n[Toolbar]\nBackground=#FF0000\nAccent=#AABBCC\n"));
    // Only the three bytes of the mark are new; the é keeps its two bytes.
    EXPECT_EQ(Read("t/editor/skin.ini"), "\xEF\xBB\xBF" + editor);
}

}  // namespace
}  // namespace veneerkit::tool
