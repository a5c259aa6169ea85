// What the package commands' tests reach only through whole runs: how new --from rewrites a
// common skin file's Description (the catalogue must then read the new name, and every other
// line stay as it was), which texts may be a Description at all, which entry names are one
// file, and that install never writes a file over another.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ini/ini_reader.h"
#include "ini/profile_document.h"
#include "package/archive_refusal.h"
#include "package/entry_names.h"
#include "package/package_check.h"
#include "package/theme_staging.h"
#include "package/theme_template.h"
#include "package/zip_writer.h"
#include "platform/utf8_text.h"
#include "temp_folder.h"
#include "theme_files/display_name.h"
#include "theme_files/tool_error.h"

namespace veneerkit::tool {
namespace {

// Parses the text as a skin file and reads the name back through ProfileDocument and IniReader, so
// a test can tell that rewritten bytes are also bytes the reader understands.
std::u16string ListedName(const std::string& skinFile) {
    const ProfileDocument file(skinFile);
    IniReader reader;
    return reader.ReadValue(u"Description", u"Skin", &file);
}

// Each row pins the exact bytes after the rewrite, so a change to spacing, line breaks or the
// place of the new line shows up as a failure.
TEST(WithDescription, SetsTheNameAndKeepsEveryOtherLine) {
    struct Case {
        const char* label;
        std::string before;
        std::string after;
    };
    // A replaced line is written whole: "  description = Old " loses its indent, spaces and
    // spelling, while the header "[skin]" above it stays as typed. A missing key goes after the
    // last line of the first [Skin], because a later [Skin] is not read. Without a [Skin], a new
    // section and a blank line go on top. A replaced last line stays without a line break, but an
    // added one ends with a break and first closes the line before it.
    const Case cases[] = {
        {"replaced", "; c\n[Skin]\nDescription=Old\nAuthor=A\n",
         "; c\n[Skin]\nDescription=New\nAuthor=A\n"},
        {"key in another case", "[skin]\n  description = Old \n", "[skin]\nDescription=New\n"},
        {"CRLF kept", "[Skin]\r\nDescription=Old\r\n[X]\r\n",
         "[Skin]\r\nDescription=New\r\n[X]\r\n"},
        {"no final line break", "[Skin]\nDescription=Old", "[Skin]\nDescription=New"},
        {"missing, section goes on", "[Skin]\nAuthor=A\n[X]\nK=V\n",
         "[Skin]\nAuthor=A\nDescription=New\n[X]\nK=V\n"},
        {"missing, last section", "[X]\nK=V\n[Skin]\nAuthor=A",
         "[X]\nK=V\n[Skin]\nAuthor=A\nDescription=New\n"},
        {"no [Skin] section", "[X]\nK=V\n", "[Skin]\nDescription=New\n\n[X]\nK=V\n"},
        {"only the first [Skin] is read", "[Skin]\nA=1\n[Skin]\nDescription=Old\n",
         "[Skin]\nA=1\nDescription=New\n[Skin]\nDescription=Old\n"},
        {"a Description of another section", "[X]\nDescription=Old\n[Skin]\n",
         "[X]\nDescription=Old\n[Skin]\nDescription=New\n"},
        {"UTF-8 mark kept", "\xEF\xBB\xBF[Skin]\nDescription=Old\n",
         "\xEF\xBB\xBF[Skin]\nDescription=New\n"},
    };
    // The bytes and the read-back are checked apart: a row could match its expected text and still
    // place the key where the reader does not look.
    for (const Case& c : cases) {
        const std::string after = WithDescription(c.before, "New");
        EXPECT_EQ(after, c.after) << c.label;
        EXPECT_EQ(ListedName(after), u"New") << c.label;
    }
}

// The input has no byte order mark and gains one here, because the reader has to know that the new
// bytes are UTF-8. The rows above show that an ASCII name adds no mark.
TEST(WithDescription, MarksANameBeyondAsciiAsUtf8) {
    const std::string after = WithDescription("[Skin]\nDescription=Old\n", "D\xC3\xA9j\xC3\xA0");
    EXPECT_EQ(after, "\xEF\xBB\xBF[Skin]\nDescription=D\xC3\xA9j\xC3\xA0\n");
    EXPECT_EQ(ListedName(after), u"D\u00e9j\u00e0");
}

TEST(WithDescription, RefusesUtf16) {
    // The length is given because the text ends in a zero byte: built from the literal alone, the
    // string would stop after "[" and hold three bytes instead of four.
    EXPECT_THROW(WithDescription(std::string("\xFF\xFE[\0", 4), "New"), ToolError);
}

// CheckDisplayName returns something that tests true when it objects, so EXPECT_FALSE here means
// that the name is accepted.
TEST(CheckDisplayName, TakesWhatTheCatalogueReadsBack) {
    // The last name shows that "=" and brackets are plain text once they stand in a value. Each
    // accepted name must also survive the round trip through WithDescription and the reader
    // unchanged.
    for (const char* fine : {"Night Shift", "x", "D\xC3\xA9j\xC3\xA0 vu", "a=b [c]"}) {
        EXPECT_FALSE(CheckDisplayName(fine)) << fine;
        const std::string file = WithDescription("[Skin]\n", fine);
        EXPECT_EQ(ListedName(file), platform::DecodeUtf8(fine)) << fine;
    }
    // These are the empty name, blanks at either end, a semicolon, a tab, a byte that is not
    // UTF-8, a line break, and characters that cannot be seen or that turn the reading direction.
    for (const char* refused :
         {"", " lead", "trail ", "semi;colon", "tab\there", "\xFF", "line\nbreak", "Oce\u200Ban",
          "Ocean\u00A0", "\u202EnaecO", "\u2066Ocean\u2069", "Ocean\uFEFF"})
        EXPECT_TRUE(CheckDisplayName(refused)) << refused;
    // The longest name taken has 259 characters and 260 is one too many. With ASCII letters, bytes
    // and characters count the same.
    EXPECT_FALSE(CheckDisplayName(std::string(259, 'n')));
    EXPECT_TRUE(CheckDisplayName(std::string(260, 'n')));
}

// The display names that pass for "Ocean", and where the hidden character is.
TEST(DisplayName, FindsWhatHidesOrReorders) {
    struct Case {
        std::u16string name;
        std::size_t at;
        // Wide enough for a code point beyond the BMP: U+E0041 takes two units in the name but is
        // reported as one code, at its first unit.
        char32_t code;
    };
    // A blank such as U+00A0 or U+3000 counts as hidden at either end of the name. Where a name
    // has two such characters, as with U+2067 and U+2069, the first one is reported.
    const Case hidden[] = {
        {u"Oce\u200Ban", 3, 0x200B},       {u"\u202EnaecO", 0, 0x202E},
        {u"Ocean\u00A0", 5, 0x00A0},       {u"\u3000Ocean", 0, 0x3000},
        {u"Oc\u2067ean\u2069", 2, 0x2067}, {u"Ocean\u200F", 5, 0x200F},
        {u"Oce\u061Can", 3, 0x061C},       {u"Ocean\u2060", 5, 0x2060},
        {u"Oc\U000E0041ean", 2, 0xE0041},  {u"Oce\u00ADan", 3, 0x00AD},
    };
    for (const Case& c : hidden) {
        const auto found = FindHiddenCharacter(c.name);
        // An assertion rather than an expectation, since the lines below dereference the result.
        ASSERT_TRUE(found) << platform::EncodeUtf8(c.name);
        EXPECT_EQ(found->at, c.at) << platform::EncodeUtf8(c.name);
        EXPECT_EQ(found->code, c.code) << platform::EncodeUtf8(c.name);
        EXPECT_NE(found->message.find(CodePointName(c.code)), std::string::npos);
    }
    // A no-break space between two words is allowed, unlike one at the end, and so is a character
    // made of a surrogate pair.
    for (const std::u16string fine :
         {u"Ocean", u"Deep\u00A0Sea", u"Caf\u00e9", u"Ocean \U0001F30A"})
        EXPECT_FALSE(FindHiddenCharacter(fine)) << platform::EncodeUtf8(fine);
}

// The key drops hidden characters and composes accents. In the last spelling, U+FEFF has to go
// before "e" and U+0301 can meet and become U+00E9.
TEST(DisplayName, LookAlikesShareAKey) {
    for (const std::u16string alike :
         {u"Caf\u00e9", u"Cafe\u0301", u"Ca\u200Bf\u00e9", u"Caf\uFEFFe\u0301"})
        EXPECT_EQ(LookAlikeKey(alike), u"Caf\u00e9") << platform::EncodeUtf8(alike);
    EXPECT_EQ(LookAlikeKey(u"Deep\u00A0Sea"), LookAlikeKey(u"Deep Sea"));
    // Letter case stays part of the key, so names that differ only in case do not count as
    // look-alikes.
    EXPECT_NE(LookAlikeKey(u"Ocean"), LookAlikeKey(u"ocean"));
}

// Windows folds these letters in names: two entries spelt so are one file there.
TEST(FoldNameCase, FoldsEveryLetterWindowsFolds) {
    // The names are UTF-8 bytes, the small letter first. The last pair needs composing as well as
    // folding: "e" with U+0301 must end up equal to the single capital U+00C9.
    const std::pair<const char*, const char*> alike[] = {
        {"a.png", "A.PNG"},
        {"\xEF\xBD\x81", "\xEF\xBC\xA1"},          // fullwidth a, A
        {"\xD5\xA1", "\xD4\xB1"},                  // Armenian ayb
        {"\xC6\x80", "\xC9\x83"},                  // Latin Extended-B: b with stroke
        {"\xC7\x86", "\xC7\x84"},                  // dz with caron, and its capital
        {"\xE1\xB8\x81", "\xE1\xB8\x80"},          // Latin Extended Additional: a ring below
        {"\xE2\xB4\x80", "\xE1\x82\xA0"},          // Georgian an, Asomtavruli and Nuskhuri
        {"\xE1\x83\x90", "\xE1\xB2\x90"},          // Georgian an, Mkhedruli and Mtavruli
        {"\xC3\xA9", "\xC3\x89"},                  // Latin-1
        {"\xCF\x89", "\xCE\xA9"},                  // Greek omega
        {"\xD0\xB6", "\xD0\x96"},                  // Cyrillic zhe
        {"\xF0\x90\x90\xA8", "\xF0\x90\x90\x80"},  // Deseret, beyond the BMP
        {"cafe\xCC\x81", "CAF\xC3\x89"},           // decomposed and composed
    };
    for (const auto& [lower, upper] : alike)
        EXPECT_EQ(FoldNameCase(lower), FoldNameCase(upper)) << lower << " " << upper;
    // Without this, a fold that made every name equal would pass all the pairs above.
    EXPECT_NE(FoldNameCase("a"), FoldNameCase("b"));
    EXPECT_NE(FoldNameCase("\xC3\x9F"), FoldNameCase("ss"));  // full folding is not simple
}

// Packs the files into an archive and checks it under the default limits. Returns the rule of the
// refusal, or "taken" when nothing is thrown. An exception of another type is not caught and fails
// the calling test.
std::string RuleRefusing(const std::vector<PackageFile>& files) {
    try {
        CheckPackage(WriteZip(files), PackageLimits{});
    } catch (const ArchiveRefusal& refusal) {
        return refusal.rule();
    }
    return "taken";
}

TEST(CheckPackage, RefusesNamesThatPassForOthers) {
    // The theme holds just its common skin file, so the name is the one thing that varies. The
    // UTF-8 mark makes the reader take the name's bytes as UTF-8.
    const auto withDescription = [](const std::string& name) {
        return std::vector<PackageFile>{
            {"t/common/skin.ini", "\xEF\xBB\xBF[Skin]\nDescription=" + name + "\n"}};
    };
    // The first literal is split because "a" is a hexadecimal digit and would otherwise be read as
    // part of the escape before it.
    for (const char* name : {"Oce\xE2\x80\x8B"
                             "an",
                             "Ocean\xC2\xA0", "\xE2\x80\xAEnaecO"})
        EXPECT_EQ(RuleRefusing(withDescription(name)), "description-hidden-character") << name;
    // The same theme with a plain name passes, so the refusals above come from the name and not
    // from how the theme is built.
    EXPECT_EQ(RuleRefusing(withDescription("Ocean")), "taken");

    struct Pair {
        const char* label;
        std::string first;
        std::string second;
        const char* rule;
    };
    // Names that are equal once composed break duplicate-name, and names that become equal only by
    // folding case break name-case. In the folder row the files are a.png and b.png, so it is the
    // two spellings of the folder that clash.
    const Pair pairs[] = {
        {"NFC and NFD", "caf\xC3\xA9.png", "cafe\xCC\x81.png", "duplicate-name"},
        {"NFC and NFD folders", "caf\xC3\xA9/a.png", "cafe\xCC\x81/b.png", "duplicate-name"},
        {"fullwidth", "\xEF\xBD\x81.png", "\xEF\xBC\xA1.png", "name-case"},
        {"Armenian", "\xD5\xA1.png", "\xD4\xB1.png", "name-case"},
        {"Georgian", "\xE2\xB4\x80.png", "\xE1\x82\xA0.png", "name-case"},
        {"Latin Extended-B", "\xC6\x80.png", "\xC9\x83.png", "name-case"},
        {"Latin Extended Additional", "\xE1\xB8\x81.png", "\xE1\xB8\x80.png", "name-case"},
    };
    for (const Pair& pair : pairs) {
        const std::vector<PackageFile> files = {{"t/common/skin.ini", "[Skin]\nDescription=T\n"},
                                                {"t/common/" + pair.first, "1"},
                                                {"t/common/" + pair.second, "2"}};
        EXPECT_EQ(RuleRefusing(files), pair.rule) << pair.label;
    }
}

// Two entries that the checks take but the file system holds as one (or a file put in the
// temporary folder meanwhile) stop the install: the second never writes over the first.
TEST(ThemeStaging, AFileThereAlreadyFailsTheWrite) {
    const test::TempFolder temp;
    const std::filesystem::path skins = temp.path() / "skins";
    std::filesystem::create_directory(skins);
    ThemeStaging staging(skins, "t");
    // Both calls write to the same path and differ only in their bytes, which tells at the end
    // whose content was kept. WriteFile hands the callback a function that appends to the file.
    const auto write = [&](std::string_view bytes) {
        staging.WriteFile("common/a.png", [&](const auto& append) { append(bytes); });
    };
    write("first");
    // Caught by hand instead of with EXPECT_THROW, so that the message can be checked too.
    try {
        write("second");
        ADD_FAILURE() << "the second write went through";
    } catch (const ToolError& error) {
        EXPECT_NE(std::string(error.what()).find("is there already"), std::string::npos)
            << error.what();
    }
    // The failed write does not spoil the staging: Commit still puts the theme in place, with the
    // first file whole.
    staging.Commit();
    std::ifstream file(skins / "t" / "common" / "a.png", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(bytes, "first");
}

}  // namespace
}  // namespace veneerkit::tool
