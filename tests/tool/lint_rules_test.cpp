// The lint rules on skin files and skins folders: each mistake a theme's author makes, with the
// rule, place and severity lint reports it at, and what it says the host gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "checks/skin_file.h"
#include "checks/skin_line_rules.h"
#include "checks/skin_text_rules.h"
#include "checks/theme_folder_rules.h"
#include "checks/theme_lint.h"
#include "platform/platform.h"
#include "skin/option_lookup.h"
#include "skin/skin_context.h"
#include "skin/skin_loader.h"
#include "skins_tree.h"
#include "temp_folder.h"
#include "text.h"

namespace veneerkit::tool {
namespace {

using namespace std::string_literals;

// Runs lint's skin-file and folder rules on small inputs and compares what they report. For single
// files, FileFindingsOf runs the text and line rules on bytes held in memory, and Summary reduces
// the findings to Expected values in a fixed order; messages and hints are searched for telling
// parts, not compared whole. For folders, the LintFolderRules fixture writes themes to disk, and
// RulesOn picks out the findings on one path. One test also asks the library itself, so that
// lint's message and the library's answer cannot drift apart unnoticed.
struct Expected {
    std::string rule;
    std::size_t line;
    std::size_t column;
    Severity severity;
};

// EXPECT_EQ on vectors of Expected needs this. Messages are no part of Expected, so rewording one
// does not fail this comparison.
bool operator==(const Expected& a, const Expected& b) {
    return a.rule == b.rule && a.line == b.line && a.column == b.column && a.severity == b.severity;
}

// gtest prints a failed comparison through this operator, which it finds because it stands in the
// namespace of Expected; a finding shows as "repeated-key 3:1 warning".
std::ostream& operator<<(std::ostream& out, const Expected& e) {
    return out << e.rule << " " << e.line << ":" << e.column << " " << SeverityName(e.severity);
}

// The file-level rules on a skin file of these bytes, as lint runs them.
std::vector<LintFinding> FileFindingsOf(const std::string& bytes, bool common) {
    SkinFile file;
    file.bytes = bytes;
    // The places are recorded because the line rules must give a line and column for what they
    // find.
    file.document.emplace(bytes, ProfilePlaces::recorded);
    std::vector<LintFinding> found;
    FileFindings findings(u"t/skin.ini", found);
    // The line rules run only when the text check returns true, so a file it turns down gets the
    // text rules' findings alone.
    if (CheckSkinText(file, findings))
        CheckSkinLines(*file.document, SkinFileRole{common}, findings);
    return found;
}

std::vector<Expected> Summary(const std::vector<LintFinding>& findings) {
    std::vector<Expected> summary;
    for (const LintFinding& finding : findings)
        summary.push_back({finding.kind, finding.line, finding.column, finding.severity});
    // Orders by line, then by rule name, so that an expected list does not depend on which rule
    // ran first. The column takes no part and std::sort keeps no order among equals, so two
    // findings of one rule on one line would come in no fixed order.
    std::sort(summary.begin(), summary.end(), [](const Expected& a, const Expected& b) {
        return a.line != b.line ? a.line < b.line : a.rule < b.rule;
    });
    return summary;
}

// Puts a zero byte after each character, which makes UTF-16 little-endian of ASCII input only:
// "[S" becomes the bytes 5B 00 53 00.
std::string Utf16LeWithoutBom(std::string_view ascii) {
    std::string bytes;
    for (const char c : ascii) bytes += std::string{c, '\0'};
    return bytes;
}

TEST(LintRules, EachMistakeInASkinFileAtItsPlace) {
    const Severity error = Severity::error;
    const Severity warning = Severity::warning;
    struct Case {
        const char* label;
        std::string text;
        // Lines and columns count from 1. In "Image=a.png;b.png" the key and its = fill columns 1
        // to 6 and a.png 7 to 11, so the semicolon is reported at 12.
        std::vector<Expected> findings;
        // An empty string is found in any text, so a case that leaves this out checks no wording.
        const char* saying = "";  // a part of the first finding's message
    };
    const Case cases[] = {
        {"unclosed header",
         "[Toolbar]\nHeight=30\n[Sidebar\nWidth=200\n",
         {{"unclosed-section-header", 3, 1, error}},
         "stay in [Toolbar] above it"},
        {"its keys land in the section above",
         "[Toolbar]\nWidth=10\n  [Sidebar \nWidth=200\n",
         {{"unclosed-section-header", 3, 3, error}, {"repeated-key", 4, 1, warning}},
         "close the header: \"[Sidebar]\""},
        {"unclosed header before any section",
         "[Sidebar\nWidth=1\n[S]\nk=v\n",
         {{"unclosed-section-header", 1, 1, error}, {"key-before-first-section", 2, 1, warning}},
         "before the first section header"},
        {"a line without =",
         "[S]\nk=v\n  just text\n",
         {{"ignored-line", 3, 3, warning}},
         "key of no value"},
        {"a repeated key: the section's last line",
         "[S]\nk=1\nk=2\nk=3\n",
         {{"repeated-key", 3, 1, warning}, {"repeated-key", 4, 1, warning}},
         "the host gets line 4"},
        {"a key repeated in another case",
         "[S]\nKey=1\n  key=2\n",
         {{"key-case", 3, 3, warning}},
         "differs only in case from \"Key\""},
        {"a repeated section",
         "[S]\nk=1\n[ s ]\nk=2\n",
         {{"repeated-section", 3, 1, warning}},
         "repeats the one at line 1"},
        {"a header of no name", "[S]\n[]\nk=1\n", {{"repeated-section", 2, 1, warning}}},
        {"a value cut by ;",
         "[S]\nImage=a.png;b.png\n",
         {{"value-cut-by-semicolon", 2, 12, warning}},
         "as \"a.png\""},
        {"a key cut by ;",
         "[S]\na;b=c\n",
         {{"value-cut-by-semicolon", 2, 2, warning}},
         "the key \"a\""},
        {"a comment after a blank is meant", "[S]\nk=v ; note\nj=;x\n", {}},
        {"UTF-16 without a mark",
         Utf16LeWithoutBom("[Skin]\r\nDescription=X\r\n"),
         {{"utf16-without-bom", 1, 1, error}},
         "save it as UTF-16 with a byte order mark"},
        {"non-ASCII without a mark",
         "[Skin]\r\nDescription=Sunset D\xF6mo\r\n",
         {{"non-ascii-without-bom", 2, 21, warning}},
         "the Windows build reads it in the machine's ANSI code page"},
        {"non-ASCII after a UTF-8 mark",
         "\xEF\xBB\xBF[Skin]\nDescription=Sunset D\xC3\xB6mo\n",
         {}},
        {"UTF-16 with a mark", "\xFF\xFE"s + Utf16LeWithoutBom("[S]\r\nk=v\r\n"), {}},
        {"a key before the first section",
         "k=1\n[S]\n",
         {{"key-before-first-section", 1, 1, warning}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<LintFinding> found = FileFindingsOf(c.text, false);
        EXPECT_EQ(Summary(found), c.findings);
        if (!found.empty()) {
            // This is the first finding in the order the rules reported them, not in Summary's
            // order. The telling part may stand in its message or in its hint.
            const LintFinding& first = found.front();
            EXPECT_TRUE(first.message.find(c.saying) != std::string::npos ||
                        first.hint.find(c.saying) != std::string::npos)
                << first.message << "; " << first.hint;
        }
        for (const LintFinding& finding : found) EXPECT_FALSE(finding.hint.empty());
    }
}

// What lint says the host gets of a repeated key, against what the library answers.
TEST(LintRules, TheLineARepeatedKeyNamesIsTheOneTheLibraryAnswers) {
    const std::string text =
        "[Skin]\nDescription=First\nDescription=Second\n"
        "[Colors]\nAccent=1\nAccent=2\n[Other]\nx=1\n";
    const std::vector<LintFinding> found = FileFindingsOf(text, true);
    // Any other count ends the test here, since the lines below index both findings.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_NE(found[0].message.find("the host gets line 3"), std::string::npos);
    EXPECT_NE(found[0].message.find("the theme list shows line 2"), std::string::npos);
    EXPECT_NE(found[1].message.find("the host gets line 6"), std::string::npos);
    EXPECT_NE(found[1].message.find("by the key alone, from a section without it, gets line 5"),
              std::string::npos);

    test::TempFolder folder;
    const auto path = folder.path() / "skin.ini";
    test::WriteFile(path, text);
    SkinContext context;
    ASSERT_TRUE(LoadCommonSkin(context, path.u16string()));
    EXPECT_EQ(LookupOption(context, u"Skin", u"Description", u"", 1), u"Second");
    EXPECT_EQ(LookupOption(context, u"Colors", u"Accent", u"", 1), u"2");
    EXPECT_EQ(LookupOption(context, u"Other", u"Accent", u"", 1), u"1");
}

// A "/"-separated name with the library's separators.
std::u16string LibraryName(const std::string& name) {
    // Findings carry paths with the platform's separator, so a name written with "/" must be
    // changed before RulesOn can compare the two for equality.
    std::u16string text = test::Utf8ToU16(name);
    std::replace(text.begin(), text.end(), u'/', platform::PathSeparator());
    return text;
}

// The skins folder beside the test program, where the catalogue looks by default.
class LintFolderRules : public ::testing::Test {
protected:
    // The findings on that file or folder (relative to the skins folder, "/"-separated).
    std::vector<std::string> RulesOn(const std::vector<LintFinding>& findings,
                                     const std::string& file) const {
        // Takes the findings on exactly this path, in the order reported: asking for "capital"
        // leaves out those on "capital/Common".
        std::vector<std::string> rules;
        for (const LintFinding& finding : findings)
            if (finding.file == LibraryName(file))
                rules.push_back(finding.kind + " " + SeverityName(finding.severity));
        return rules;
    }

    // Asks the file system itself, by looking for the good theme's file in capitals. The test must
    // have added "good" before; without it the answer is false everywhere.
    bool NamesIgnoreCase() const {
        return platform::PathExists(skins.LibraryPath("good/COMMON/SKIN.INI"));
    }

    // gtest makes a new fixture object for each test, so each has a SkinsTree of its own.
    test::SkinsTree skins;
};

TEST_F(LintFolderRules, EverySubFolderIsAThemeOrSaysWhyItIsSkipped) {
    skins.AddTheme("good", "Good");
    skins.Write("capital/Common/skin.ini", "[Skin]\nDescription=Capital\n");
    skins.Write("upper/common/Skin.INI", "[Skin]\nDescription=Upper\n");
    skins.Write("plain/readme.txt", "not a theme");
    skins.Write("nameless/common/skin.ini", "[Skin]\nAuthor=me\n");
    skins.Write("untitled/common/skin.ini", "[Colors]\nA=1\n");
    skins.Write("wide/common/skin.ini", Utf16LeWithoutBom("[Skin]\r\nDescription=Wide\r\n"));
    // The key is there but only a comment follows the =, so the reason for skipping differs from
    // that of "nameless", which has no Description at all.
    skins.Write("empty/common/skin.ini", "[Skin]\nDescription= ; later\n");
    skins.AddTheme("twin-a", "Twin");
    skins.AddTheme("twin-b", "Twin");
    skins.Write("loose.ini", "not a folder");
    std::vector<LintFinding> findings;
    // Gives two results that need not agree: the folders lint should read are returned, and the
    // verdicts on them go to findings. Where names keep case, capital is reported as skipped and
    // is returned all the same.
    const std::vector<ThemeFolder> themes = ListSkinsFolder(findings);

    EXPECT_EQ(RulesOn(findings, "good"), std::vector<std::string>{"listed-theme note"});
    // A file lying directly in the skins folder is passed over in silence, neither listed nor
    // called skipped.
    EXPECT_EQ(RulesOn(findings, "loose.ini"), std::vector<std::string>{});
    for (const char* skipped : {"plain", "nameless", "untitled", "empty", "twin-a", "wide"}) {
        SCOPED_TRACE(skipped);
        EXPECT_EQ(RulesOn(findings, skipped), std::vector<std::string>{"skipped-folder warning"});
    }
    // The later folder of a display name is the one listed.
    EXPECT_EQ(RulesOn(findings, "twin-b"), std::vector<std::string>{"listed-theme note"});
    // Looks only at the first finding on the folder and is false when there is none. Separators
    // are not converted, so it serves for direct sub-folders.
    const auto says = [&](const std::string& folder, const std::string& part) {
        for (const LintFinding& finding : findings)
            if (finding.file == test::Utf8ToU16(folder))
                return finding.message.find(part) != std::string::npos;
        return false;
    };
    EXPECT_TRUE(says("plain", "has no folder \"common\""));
    EXPECT_TRUE(says("nameless", "has no Description"));
    EXPECT_TRUE(says("untitled", "has no [Skin] section"));
    EXPECT_TRUE(says("wide", "is UTF-16 without a byte order mark"));
    EXPECT_TRUE(says("empty", "Description is empty"));
    EXPECT_TRUE(says("twin-a", "also that of \"twin-b\""));
    // Names that differ in case work where names ignore case, and only there.
    const std::string caseRule = NamesIgnoreCase() ? "listed-theme note" : "skipped-folder warning";
    EXPECT_EQ(RulesOn(findings, "capital"), std::vector<std::string>{caseRule});
    EXPECT_EQ(RulesOn(findings, "upper"), std::vector<std::string>{caseRule});
    // Where names ignore case the folder is listed, and there is no reason for skipping to look
    // for.
    if (!NamesIgnoreCase()) {
        EXPECT_TRUE(says("capital", "only \"Common\", which differs in case"));
    }
    // Lint reads a theme whose common folder is spelt in another case too.
    std::vector<std::u16string> linted;
    for (const ThemeFolder& theme : themes) linted.push_back(theme.name);
    EXPECT_NE(std::find(linted.begin(), linted.end(), u"capital"), linted.end());
    EXPECT_EQ(std::find(linted.begin(), linted.end(), u"plain"), linted.end());
}

// Does not ask NamesIgnoreCase: the mistake has to be reported on every platform, so that an
// author working where names ignore case hears of it too.
TEST_F(LintFolderRules, NamesThatDifferInCaseFromWhatTheLibraryOpens) {
    skins.Write("capital/Common/skin.ini", "[Skin]\nDescription=Capital\n");
    // The repeated key is there to show that the file's lines are checked in spite of the file's
    // name.
    skins.Write("capital/main/Skin.INI", "[Main]\nk=1\nk=2\n");
    LintReport report;
    LintTheme(ThemeFolder{platform::NativePath(skins.LibraryPath("capital")), u"capital"}, report);
    EXPECT_EQ(RulesOn(report.findings, "capital/Common"),
              std::vector<std::string>{"name-case-differs error"});
    // The order counts in this comparison: the finding on the name comes before the one on the
    // file's lines.
    EXPECT_EQ(RulesOn(report.findings, "capital/main/Skin.INI"),
              (std::vector<std::string>{"name-case-differs error", "repeated-key warning"}));
    EXPECT_EQ(report.files, 2u);
    for (const LintFinding& finding : report.findings) {
        // The repeated key's finding is in the same list, and its message has nothing to say about
        // names.
        if (finding.kind != "name-case-differs") continue;
        EXPECT_NE(finding.message.find("works on Windows, whose names ignore case, not on POSIX"),
                  std::string::npos);
    }
}

// A hint is for the theme's author, who cannot change what the host reads: none sends them to the
// host's schema.
TEST(LintRules, HintsSpeakToThemeAuthors) {
    for (const LintRule& rule : LintRules()) {
        SCOPED_TRACE(std::string(rule.name));
        EXPECT_EQ(rule.hint.find("schema"), std::string_view::npos) << rule.hint;
    }
}

}  // namespace
}  // namespace veneerkit::tool
