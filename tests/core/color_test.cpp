// Colour texts and blending through the exports.
#include <gtest/gtest.h>

#include "text.h"
#include "veneerkit_api.h"

namespace veneerkit::test {
namespace {

// Checks the colour exports against tables of inputs and exact results. A colour holds red in its
// low byte and blue in its third, so the text FF8000 must give 0x0080FF. Failed rows don't stop
// the later ones, as the checks are all EXPECT.
class ColorTest : public ::testing::Test {
protected:
    VeneerkitApi api;
};

TEST_F(ColorTest, HexadecimalTexts) {
    struct Case {
        const vk_char* text;
        int expected;
    };
    // Without its # marks, a text's last two characters, its third and fourth, and its first two
    // are joined in that order and read as one number: ABC gives BC, C, AB, so 0xBCCAB. G counts
    // as 16, so G0 is 0x100.
    const Case cases[] = {
        {VK("#FF8000"), 0x0080FF},
        {VK("FF8000"), 0x0080FF},
        {VK("ff8000"), 0x0080FF},
        {VK("0000FF"), 0xFF0000},
        {VK("ABCD"), 0xCDCDAB},
        {VK("ABC"), 0xBCCAB},
        {VK("A"), 0xAA},
        {VK(""), 0},
        {nullptr, 0},
        {VK("#12345678"), 0x783412},
        {VK("G00000"), 0x100},
        {VK("##00FF00##"), 0x00FF00},
        // A space is digit -16: the sum wraps to 32 bits, never undefined.
        {VK("      "), static_cast<int>(0xFEEEEEF0u)},
    };
    for (const Case& c : cases) {
        // One row is null, so Text has to accept null too.
        SCOPED_TRACE(U16ToUtf8(Text(c.text)));
        EXPECT_EQ(api.CStringHexToDec(c.text), c.expected);
    }
    EXPECT_EQ(api.CStringToColor(VK("#FF8000")), 0x0080FF);
}

TEST_F(ColorTest, TripleTexts) {
    struct Case {
        const vk_char* text;
        int expected;
    };
    // Components keep their low 8 bits: 300 becomes 0x2C and -1 becomes 0xFF.
    const Case cases[] = {
        {VK("rgb(255,128,0)"), 0x0080FF},
        {VK("RGB(255, 128, 0)"), 0x0080FF},
        {VK("255,128,0"), 0x0080FF},
        {VK("300,-1,0"), 0x00FF2C},
        {VK("1,2"), 0x000201},  // a missing component is 0
        {VK("7"), 0x000007},
        {VK("x,1,2"), 0},
        {VK("1 ,2,3"), 0x000001},  // the scan stops at the first mismatch
        {VK(""), 0},
        {nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U16ToUtf8(Text(c.text)));
        EXPECT_EQ(api.CStringRGBToDec(c.text), c.expected);
    }
    // Numbers of any length count by their low 8 bits: 10^20 - 1 is 0xFF modulo 256.
    EXPECT_EQ(api.CStringRGBToDec(VK("99999999999999999999,1,1")), 0x0101FF);
}

TEST_F(ColorTest, EitherFormIsChosenByItsMarks) {
    EXPECT_EQ(api.CStringToColor(VK("rgb(1,2,3)")), 0x030201);
    EXPECT_EQ(api.CStringToColor(VK("1,2,3")), 0x030201);
    // Scanned as a triple, this would stop at the # and give 0.
    EXPECT_EQ(api.CStringToColor(VK("#010203")), 0x030201);
    EXPECT_EQ(api.CStringToColor(VK("RGB(1,2,3)")), 0x030201);
}

TEST_F(ColorTest, Blending) {
    struct Case {
        int color1, color2, alpha, expected;
    };
    // Each channel is (color1 * alpha + color2 * (255 - alpha)) / 256, rounded down, with alpha
    // cut to 8 bits: 255 * 128 / 256 gives 0x7F, and white on white 0xFE. The colours' top bytes
    // are dropped.
    const Case cases[] = {
        {0xFFFFFF, 0x000000, 128, 0x7F7F7F},
        {0x0000FF, 0xFF0000, 255, 0x0000FE},
        {0x0000FF, 0xFF0000, 0, 0xFE0000},
        {0xFFFFFF, 0x000000, 0x180, 0x7F7F7F},
        {0xFFFFFF, 0xFFFFFF, 0, 0xFEFEFE},
        {static_cast<int>(0xFFFFFFFFu), static_cast<int>(0xFF000000u), 255, 0xFEFEFE},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(api.BlendColorTrans(c.color1, c.color2, c.alpha), c.expected)
            << std::hex << c.color1 << " " << c.color2 << " " << c.alpha;
    }
}

}  // namespace
}  // namespace veneerkit::test
