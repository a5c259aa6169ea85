// A host runs these queries for every control it paints, so they must answer from memory without
// touching the heap for section names and keys of ordinary length (up to 64 units).
#include <gtest/gtest.h>

#include <string>

#include "allocation_faults.h"
#include "color/color_query.h"
#include "skin/option_lookup.h"
#include "skin/skin_context.h"
#include "skins_tree.h"
#include "text.h"
#include "veneerkit_api.h"

namespace veneerkit {
namespace {

using test::AllocationsMade;

// 64 units in mixed case: the longest name that must not allocate.
const std::u16string kLongSection = u"Section" + std::u16string(57, u'S');
const std::u16string kLongKey = u"Key" + std::u16string(61, u'K');

class LookupAllocationTest : public ::testing::Test {
protected:
    LookupAllocationTest() {
        // Values longer than a string's inline buffer, so that any copy of one would allocate.
        SkinTableBuilder module(false);
        module.AddSection(u"Button", {{u"Image", u"images\\button-normal.png"},
                                      {u"Caption", u""},
                                      {u"Left", u"5"},
                                      {u"Top", u"6"},
                                      {u"Width", u"80"},
                                      {u"Height", u"24"},
                                      {u"TextColor", u"#FF8000"}});
        module.AddSection(kLongSection, {{kLongKey, u"value under long names"}});
        context.moduleSkin = module.Build();
        SkinTableBuilder common(true);
        common.AddSection(
            u"Button", {{u"Caption", u"Caption from the common file"}, {u"Color", u"rgb(1,2,3)"}});
        common.AddSection(u"Dialog", {{u"Title", u"Title found by key alone"}});
        context.commonSkin = common.Build();
    }

    SkinContext context;
};

struct OptionCase {
    std::u16string_view section;
    std::u16string_view key;
    std::u16string_view defaultValue;
    int useCommon;
    std::u16string_view expected;
};

TEST_F(LookupAllocationTest, QueriesDoNotAllocate) {
    const OptionCase options[] = {
        {u"BUTTON", u"Image", u"", 1, u"images\\button-normal.png"},
        {u"Button", u"Caption", u"", 1, u"Caption from the common file"},
        {u"", u"TITLE", u"", 1, u"Title found by key alone"},
        {u"Nowhere", u"Nothing", u"a default longer than the inline buffer", 1,
         u"a default longer than the inline buffer"},
        {u"Dialog", u"Title", u"default", 0, u"default"},
        {kLongSection, kLongKey, u"", 0, u"value under long names"},
    };
    constexpr std::size_t kOptionCount = std::size(options);
    bool optionMatches[kOptionCount] = {};
    std::int32_t width = 0, missingWidth = 0, textColor = 0, commonColor = 0, missingColor = 0;
    ControlRectangle rectangle{};

    // The first round pays for what is done once; the second is what every later query costs.
    std::size_t allocationsInLastRound = 0;
    for (int round = 0; round < 2; ++round) {
        const std::size_t before = AllocationsMade();
        for (std::size_t i = 0; i < kOptionCount; ++i) {
            const OptionCase& c = options[i];
            optionMatches[i] =
                LookupOption(context, c.section, c.key, c.defaultValue, c.useCommon) == c.expected;
        }
        width = LookupInteger(context, u"Button", u"Width", -1, 0).value;
        missingWidth = LookupInteger(context, u"Button", u"Depth", -1, 1).value;
        textColor = LookupColor(context, u"Button", u"TextColor", 7, 0).value;
        commonColor = LookupColor(context, u"Button", u"Color", 7, 1).value;
        missingColor = LookupColor(context, u"Button", u"Color", 7, 0).value;
        rectangle = LookupControlRectangle(context, u"Button", 0).value;
        allocationsInLastRound = AllocationsMade() - before;
    }

    EXPECT_EQ(allocationsInLastRound, 0u);
    // A name beyond 64 units is normalised on the heap: this shows the counter sees the core.
    const std::size_t before = AllocationsMade();
    LookupOption(context, kLongSection + u"S", u"Key", u"", 0);
    EXPECT_GT(AllocationsMade(), before);
    // The answers too, so that a lookup cannot pass by finding nothing.
    for (std::size_t i = 0; i < kOptionCount; ++i)
        EXPECT_TRUE(optionMatches[i]) << "option case " << i;
    EXPECT_EQ(width, 80);
    EXPECT_EQ(missingWidth, -1);
    EXPECT_EQ(textColor, 0x0080FF);
    EXPECT_EQ(commonColor, 0x030201);
    EXPECT_EQ(missingColor, 7);
    EXPECT_EQ(rectangle.left, 5);
    EXPECT_EQ(rectangle.top, 6);
    EXPECT_EQ(rectangle.width, 80);
    EXPECT_EQ(rectangle.height, 24);
}

// The same kinds of query through the exports, as a host makes them: each returned text is copied
// into a slot of the module, which keeps its capacity.
TEST(ExportAllocationTest, QueriesThroughTheExportsDoNotAllocate) {
    if (!VENEERKIT_LIBRARY_ALLOCATES_HERE)
        GTEST_SKIP() << "the library's C++ runtime is its own: this program cannot count it";
    test::SkinsTree skins;
    skins.AddTheme("Blue", "Blue", "[Button]\r\nCaption=Caption from the common file\r\n");
    skins.Write("Blue/main/skin.ini",
                "[Button]\r\nImage=images\\button-normal.png\r\nLeft=5\r\nTop=6\r\n"
                "Width=80\r\nHeight=24\r\nTextColor=#FF8000\r\n");
    test::VeneerkitApi api;
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);

    const vk_char* image = nullptr;
    const vk_char* caption = nullptr;
    int width = 0, color = 0, left = 0, top = 0, boxWidth = 0, height = 0;
    std::size_t allocationsInLastRound = 0;
    for (int round = 0; round < 2; ++round) {
        const std::size_t before = AllocationsMade();
        caption = api.GetSkinsOption(VK("main"), VK("Button"), VK("Caption"), VK(""), 1);
        width = api.GetSkinsToInt(VK("main"), VK("Button"), VK("Width"), -1, 0);
        color = api.GetSkinsColor(VK("main"), VK("Button"), VK("TextColor"), 7, 0);
        api.GetControlPos(VK("main"), VK("Button"), &left, &top, &boxWidth, &height, 0);
        image = api.GetSkinsOption(VK("main"), VK("BUTTON"), VK("Image"), VK(""), 1);
        allocationsInLastRound = AllocationsMade() - before;
    }

    EXPECT_EQ(allocationsInLastRound, 0u);
    EXPECT_EQ(test::Text(image), u"images\\button-normal.png");
    EXPECT_NE(caption, nullptr);
    EXPECT_EQ(width, 80);
    EXPECT_EQ(color, 0x0080FF);
    EXPECT_EQ(left, 5);
    EXPECT_EQ(top, 6);
    EXPECT_EQ(boxWidth, 80);
    EXPECT_EQ(height, 24);
    api.UnitializeLibrary(VK("main"));
}

}  // namespace
}  // namespace veneerkit
