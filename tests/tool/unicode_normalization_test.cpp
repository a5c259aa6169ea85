// NFC against the Unicode Character Database's own conformance file, NormalizationTest.txt, and a
// few cases that matter to names: every invariant of its NFC columns, and every code point it
// does not list left as it is.
#include "theme_files/unicode_normalization.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "theme_files/unicode_properties.h"

namespace veneerkit::tool {
namespace {

std::u16string FromHex(const std::string& field) {
    std::u16string text;
    std::istringstream codes(field);
    std::string code;
    while (codes >> code)
        AppendCodePoint(text, static_cast<char32_t>(std::stoul(code, nullptr, 16)));
    return text;
}

TEST(UnicodeNormalization, NamesThatLookAlikeComposeAlike) {
    struct Case {
        const char* label;
        std::u16string text;
        std::u16string nfc;
    };
    const Case cases[] = {
        {"ASCII", u"Ocean", u"Ocean"},
        {"decomposed e acute", u"Cafe\u0301", u"Caf\u00e9"},
        {"composed stays", u"Caf\u00e9", u"Caf\u00e9"},
        {"marks reordered, then composed", u"a\u0323\u0302", u"\u1EAD"},
        {"marks in the other order", u"a\u0302\u0323", u"\u1EAD"},
        {"a blocked mark stays", u"a\u0301\u0301", u"\u00e1\u0301"},
        {"singleton decomposition", u"\u212B", u"\u00C5"},
        {"composition exclusion", u"\u0958", u"\u0915\u093C"},
        {"Hangul jamo", u"\u1100\u1161\u11A8", u"\uAC01"},
        {"Hangul syllable and trailing jamo", u"\uAC00\u11A8", u"\uAC01"},
        {"beyond the BMP", u"\U0001D15E", u"\U0001D157\U0001D165"},
        {"a lone surrogate kept", std::u16string(u"a\xD800\u0301"),
         std::u16string(u"a\xD800\u0301")},
        {"a mark with no starter", u"\u0301e", u"\u0301e"},
    };
    for (const Case& c : cases) EXPECT_EQ(ToNfc(c.text), c.nfc) << c.label;
}

TEST(UnicodeNormalization, StaysLinearOnAHostileRunOfMarks) {
    // A million marks of falling classes after one starter: a sort of the run by insertion would
    // take hours.
    std::u16string text = u"a";
    for (int i = 0; i < 500000; ++i) text += u"\u0301\u0323";
    const std::u16string nfc = ToNfc(text);
    ASSERT_EQ(nfc.size(), text.size() - 1);
    EXPECT_EQ(nfc.substr(0, 2), u"\u1EA1\u0323");
    EXPECT_EQ(nfc.back(), u'\u0301');
}

TEST(UnicodeNormalization, MeetsTheConformanceFile) {
    std::ifstream file(VENEERKIT_NORMALIZATION_TEST);
    ASSERT_TRUE(file) << VENEERKIT_NORMALIZATION_TEST;
    std::set<char32_t> listed;  // the single code points of part 1
    bool partOne = false;
    std::size_t lines = 0;
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind("@Part", 0) == 0) partOne = line.rfind("@Part1", 0) == 0;
        if (line.empty() || line[0] == '#' || line[0] == '@') continue;
        std::vector<std::u16string> columns;
        std::size_t begin = 0;
        for (int i = 0; i < 5; ++i) {
            const std::size_t end = line.find(';', begin);
            columns.push_back(FromHex(line.substr(begin, end - begin)));
            begin = end + 1;
        }
        SCOPED_TRACE(line);
        // c2 == NFC(c1) == NFC(c2) == NFC(c3); c4 == NFC(c4) == NFC(c5).
        EXPECT_EQ(ToNfc(columns[0]), columns[1]);
        EXPECT_EQ(ToNfc(columns[1]), columns[1]);
        EXPECT_EQ(ToNfc(columns[2]), columns[1]);
        EXPECT_EQ(ToNfc(columns[3]), columns[3]);
        EXPECT_EQ(ToNfc(columns[4]), columns[3]);
        if (partOne) {
            std::size_t at = 0;
            listed.insert(NextCodePoint(columns[0], at));
        }
        ++lines;
    }
    EXPECT_GT(lines, 10000u);
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if ((code >= 0xD800 && code <= 0xDFFF) || listed.count(code) != 0) continue;
        std::u16string alone;
        AppendCodePoint(alone, code);
        ASSERT_EQ(ToNfc(alone), alone) << std::hex << static_cast<unsigned>(code);
    }
}

}  // namespace
}  // namespace veneerkit::tool
