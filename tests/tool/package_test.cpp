// What the package commands' tests reach only through whole runs: how new --from rewrites a
// common skin file's Description (the catalogue must then read the new name, and every other
// line stay as it was), and which texts may be a Description at all.
#include <gtest/gtest.h>

#include <string>

#include "ini/ini_reader.h"
#include "ini/profile_document.h"
#include "package/theme_template.h"
#include "platform/utf8_text.h"
#include "theme_files/tool_error.h"

namespace veneerkit::tool {
namespace {

std::u16string ListedName(const std::string& skinFile) {
    const ProfileDocument file(skinFile);
    IniReader reader;
    return reader.ReadValue(u"Description", u"Skin", &file);
}

TEST(WithDescription, SetsTheNameAndKeepsEveryOtherLine) {
    struct Case {
        const char* label;
        std::string before;
        std::string after;
    };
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
    for (const Case& c : cases) {
        const std::string after = WithDescription(c.before, "New");
        EXPECT_EQ(after, c.after) << c.label;
        EXPECT_EQ(ListedName(after), u"New") << c.label;
    }
}

TEST(WithDescription, MarksANameBeyondAsciiAsUtf8) {
    const std::string after = WithDescription("[Skin]\nDescription=Old\n", "D\xC3\xA9j\xC3\xA0");
    EXPECT_EQ(after, "\xEF\xBB\xBF[Skin]\nDescription=D\xC3\xA9j\xC3\xA0\n");
    EXPECT_EQ(ListedName(after), u"D\u00e9j\u00e0");
}

TEST(WithDescription, RefusesUtf16) {
    EXPECT_THROW(WithDescription(std::string("\xFF\xFE[\0", 4), "New"), ToolError);
}

TEST(CheckDisplayName, TakesWhatTheCatalogueReadsBack) {
    for (const char* fine : {"Night Shift", "x", "D\xC3\xA9j\xC3\xA0 vu", "a=b [c]"}) {
        EXPECT_FALSE(CheckDisplayName(fine)) << fine;
        const std::string file = WithDescription("[Skin]\n", fine);
        EXPECT_EQ(ListedName(file), platform::DecodeUtf8(fine)) << fine;
    }
    for (const char* refused :
         {"", " lead", "trail ", "semi;colon", "tab\there", "\xFF", "line\nbreak"})
        EXPECT_TRUE(CheckDisplayName(refused)) << refused;
    EXPECT_FALSE(CheckDisplayName(std::string(259, 'n')));
    EXPECT_TRUE(CheckDisplayName(std::string(260, 'n')));
}

}  // namespace
}  // namespace veneerkit::tool
