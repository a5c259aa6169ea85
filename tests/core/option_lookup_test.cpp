// A module's queries through the exports, on a small theme: the module's own Button section, the
// common Button and Dialog sections.
#include <gtest/gtest.h>

#include <tuple>

#include "skins_tree.h"
#include "text.h"
#include "veneerkit_api.h"

namespace veneerkit::test {
namespace {

constexpr const char* kCommonBody =
    "[Button]\r\nImage=cbtn.png\r\nColor=#FFFFFF\r\nCaption=OK\r\n"
    "[Dialog]\r\nTitle=Hello\r\n[Toolbar]\r\nGlyph=arrow\r\n";
// Caption has an empty value and Toolbar has no keys, two ways for the module to name something
// and still leave the answer to the common file. The split literal joins to "Lead= -7", with a
// space before the sign. Huge and Low lie beyond the range of a 32-bit integer on either side.
constexpr const char* kModuleSkin =
    "[Button]\r\nImage=btn.png\r\nWidth=80\r\nCaption=\r\n"
    "[Numbers]\r\nLead= "
    "-7\r\nUnit=12px\r\nMarker=-------\r\nHuge=99999999999\r\nLow=-99999999999\r\n"
    "Plus=+5\r\nText=abc\r\n[Toolbar]\r\n";

// Each test gets its own theme and its own api object, so files rewritten by one test do not reach
// the next. Members are destroyed in reverse order, so skins, declared first, outlives api.
class OptionLookupTest : public ::testing::Test {
protected:
    // The files must be on disk before InitializeLibrary reads them. If the assertion fails, gtest
    // skips the test body but still runs TearDown.
    void SetUp() override {
        skins.AddTheme("Blue", "Blue", kCommonBody);
        skins.Write("Blue/main/skin.ini", kModuleSkin);
        ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    }
    void TearDown() override { api.UnitializeLibrary(VK("main")); }

    // Copies the answer into a string at once, because the pointer behind it leads to a slot that
    // the module's next option query refills. The default is a visible "def", so a miss cannot be
    // mistaken for an empty value.
    std::u16string Option(const vk_char* section, const vk_char* key, int useCommon,
                          const vk_char* defaultValue = VK("def")) {
        return Text(api.GetSkinsOption(VK("main"), section, key, defaultValue, useCommon));
    }

    SkinsTree skins;
    VeneerkitApi api;
};

// The order is the module's section, then the common section, then the key alone in the common
// file, the last two only when useCommon is set. Missing/Title shows the last step: neither file
// has the section, yet Dialog's Title answers "Hello".
TEST_F(OptionLookupTest, SearchOrderOfTextOptions) {
    struct Case {
        const vk_char* section;
        const vk_char* key;
        int useCommon;
        std::u16string expected;
    };
    const Case cases[] = {
        {VK("button"), VK("IMAGE"), 0, u"btn.png"},  // module first, whatever the case
        {VK("button"), VK("IMAGE"), 1, u"btn.png"},
        {VK("Button"), VK("Color"), 0, u"def"},  // only in the common file
        {VK("Button"), VK("Color"), 1, u"#FFFFFF"},
        {VK("Button"), VK("Caption"), 1, u"OK"},  // empty module value lets common through
        {VK("Button"), VK("Caption"), 0, u"def"},
        {nullptr, VK("Title"), 1, u"Hello"},  // key alone
        {VK(""), VK("Title"), 1, u"Hello"},
        {nullptr, VK("Title"), 0, u"def"},
        {VK("Dialog"), VK("Title"), 0, u"def"},  // no Dialog in the module file
        {VK("Dialog"), VK("Title"), 1, u"Hello"},
        {VK("Missing"), VK("Title"), 1, u"Hello"},  // key-only step for a missing section
        {VK("Button"), nullptr, 1, u"def"},
        {VK("Button"), VK("Nothing"), 1, u"def"},
    };
    for (const Case& c : cases) {
        // The flag is part of the trace because several rows differ in nothing else.
        SCOPED_TRACE(U16ToUtf8(Text(c.section)) + "/" + U16ToUtf8(Text(c.key)) +
                     " useCommon=" + std::to_string(c.useCommon));
        EXPECT_EQ(Option(c.section, c.key, c.useCommon), c.expected);
    }
    // With useCommon 0 Color is a miss, so the default itself comes back; a null default reads the
    // same as an empty one.
    EXPECT_EQ(Option(VK("Button"), VK("Color"), 0, nullptr), u"");
    EXPECT_EQ(Option(VK("Button"), VK("Color"), 0, VK("")), u"");
}

// The names come back lower-cased and sorted, not in the file's order of Image, Width, Caption.
// Caption is listed although its value is empty, and the common Button's Color is not merged in.
TEST_F(OptionLookupTest, SectionKeysAreListedFromOneFileOnly) {
    const auto keys = [&](const vk_char* section, const vk_char* separator, const vk_char* def) {
        return Text(api.GetAllKeyArrBySection(VK("main"), section, separator, def));
    };
    EXPECT_EQ(keys(VK("Button"), VK(","), VK("d")), u"caption,image,width");
    // A null separator joins the names with nothing between them.
    EXPECT_EQ(keys(VK("BUTTON"), nullptr, VK("d")), u"captionimagewidth");
    EXPECT_EQ(keys(VK("Dialog"), VK(","), VK("d")), u"title");
    // A section without keys in the module's file counts as none: the common one answers.
    EXPECT_EQ(keys(VK("Toolbar"), VK(","), VK("d")), u"glyph");
    EXPECT_EQ(keys(VK("Nowhere"), VK(","), VK("d")), u"d");
    EXPECT_EQ(keys(VK("Nowhere"), VK(","), nullptr), u"");
    EXPECT_EQ(keys(nullptr, VK(","), VK("d")), u"d");
}

// The default of -1 keeps three outcomes apart: a number, a text that is no number (0) and a
// missing key (-1). Reading passes over the leading space of Lead, accepts a plus sign and stops
// at the first unit that is no digit, so "12px" gives 12. Values out of range stop at the nearest
// limit.
TEST_F(OptionLookupTest, IntegersAndRectangles) {
    struct Case {
        const vk_char* section;
        const vk_char* key;
        int expected;
    };
    const Case cases[] = {
        {VK("Button"), VK("Width"), 80},
        {VK("Button"), VK("Image"), 0},     // found but not a number: 0, not the default
        {VK("Button"), VK("Missing"), -1},  // the default
        {VK("Numbers"), VK("Lead"), -7},
        {VK("Numbers"), VK("Unit"), 12},
        {VK("Numbers"), VK("Marker"), -1},  // the marker counts as missing
        {VK("Numbers"), VK("Huge"), 2147483647},
        {VK("Numbers"), VK("Low"), -2147483647 - 1},
        {VK("Numbers"), VK("Plus"), 5},
        {VK("Numbers"), VK("Text"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U16ToUtf8(Text(c.key)));
        EXPECT_EQ(api.GetSkinsToInt(VK("main"), c.section, c.key, -1, 1), c.expected);
    }
    // Starting at 9 shows that each output is written: Left, Top and Height are in neither file's
    // Button and become 0, while Width gives 80.
    int left = 9, top = 9, width = 9, height = 9;
    api.GetControlPos(VK("main"), VK("Button"), &left, &top, &width, &height, 1);
    EXPECT_EQ(std::make_tuple(left, top, width, height), std::make_tuple(0, 0, 80, 0));
}

// The default 7 comes back when Color may not be taken from the common file, when the value is the
// dash marker and when the key is in neither file. White reads the same in either channel order,
// so this test says nothing about that order.
TEST_F(OptionLookupTest, ColoursOfOptions) {
    EXPECT_EQ(api.GetSkinsColor(VK("main"), VK("Button"), VK("Color"), 7, 1), 0xFFFFFF);
    EXPECT_EQ(api.GetSkinsColor(VK("main"), VK("Button"), VK("Color"), 7, 0), 7);
    EXPECT_EQ(api.GetSkinsColor(VK("main"), VK("Numbers"), VK("Marker"), 7, 0), 7);
    EXPECT_EQ(api.GetSkinsColor(VK("main"), VK("Button"), VK("Missing"), 7, 1), 7);
}

// The library remembers where a module last found a section; a reload that moves, renames or drops
// sections must not let that place answer for another section.
TEST_F(OptionLookupTest, SectionsAreFoundAfreshAfterAReload) {
    // The steps run in order against one loaded library. A null moduleSkin leaves the files of the
    // last step that wrote them; where it is set, commonBody must be set too, since both are
    // written together.
    struct Step {
        const char* moduleSkin;  // written and reloaded before the query, when not null
        const char* commonBody;
        const vk_char* section;
        const vk_char* key;
        std::u16string expected;
    };
    // Each rewrite puts a different section where a remembered one was. Alpha comes ahead of
    // Button in the module; later Aaa takes Toolbar's first place in the common file with a Glyph
    // of its own, so a stale place would answer "not this". Finally Beta stands where Button
    // stood, and its Width of 2 must not answer for Button.
    const Step steps[] = {
        {nullptr, nullptr, VK("Button"), VK("Image"), u"btn.png"},
        {nullptr, nullptr, VK("Toolbar"), VK("Glyph"), u"arrow"},
        {"[Alpha]\r\nImage=alpha.png\r\n[Button]\r\nImage=moved.png\r\n",
         "[Toolbar]\r\nGlyph=first\r\n", VK("Button"), VK("Image"), u"moved.png"},
        {nullptr, nullptr, VK("Alpha"), VK("Image"), u"alpha.png"},
        {nullptr, nullptr, VK("Toolbar"), VK("Glyph"), u"first"},
        {"[Button]\r\nWidth=1\r\n", "[Aaa]\r\nGlyph=not this\r\n[Toolbar]\r\nGlyph=second\r\n",
         VK("Alpha"), VK("Image"), u"def"},
        {nullptr, nullptr, VK("Toolbar"), VK("Glyph"), u"second"},
        {"[Beta]\r\nWidth=2\r\n", "[Dialog]\r\nTitle=Hello\r\n", VK("Button"), VK("Width"), u"def"},
        {nullptr, nullptr, VK("Toolbar"), VK("Glyph"), u"def"},
    };
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i));
        if (step.moduleSkin != nullptr) {
            skins.Write("Blue/main/skin.ini", step.moduleSkin);
            skins.AddTheme("Blue", "Blue", step.commonBody);
            // Nothing written above counts until this reload, and the queries of the following
            // steps rely on it having succeeded.
            ASSERT_EQ(api.InitializeSkins(VK("main")), 1);
        }
        EXPECT_EQ(Option(step.section, step.key, 1), step.expected);
    }
}

// Each module has separate slots for option texts, key lists and files. A returned pointer keeps
// its text through the other kinds of query, through another module's queries and through a
// reload, until its own slot is refilled.
TEST_F(OptionLookupTest, ResultSlotsLiveUntilTheirOwnNextCall) {
    ASSERT_EQ(api.InitializeLibrary(VK("other")), 1);
    const vk_char* option = api.GetSkinsOption(VK("main"), VK("Button"), VK("Image"), nullptr, 0);
    const vk_char* keys = api.GetAllKeyArrBySection(VK("main"), VK("Button"), VK(","), nullptr);
    api.GetSkinsFile(VK("main"), VK("Button"), VK("Image"), VK("x"), 0);
    // Refills the slot that keys points into, so the old pointer reads "title" below instead of
    // Button's three names.
    api.GetAllKeyArrBySection(VK("main"), VK("Dialog"), VK(","), nullptr);
    api.GetSkinsOption(VK("other"), VK("Dialog"), VK("Title"), nullptr, 1);
    api.GetSkinsToInt(VK("other"), VK("Button"), VK("Width"), 0, 1);
    EXPECT_EQ(api.InitializeSkins(VK("main")), 1);
    EXPECT_EQ(Text(option), u"btn.png");
    EXPECT_EQ(Text(keys), u"title") << "its own next call replaced it";

    // No btn.png was written in this test, so the file query falls back to "kept", which then sits
    // in the file slot while an option query runs.
    const vk_char* file = api.GetSkinsFile(VK("main"), VK("Button"), VK("Image"), VK("kept"), 0);
    api.GetSkinsOption(VK("main"), VK("Dialog"), VK("Title"), nullptr, 1);
    EXPECT_EQ(Text(file), u"kept");

    // Integer, colour and rectangle queries read their values through the same slot as
    // GetSkinsOption, so any one of them ends the life of an option text. The text is fetched anew
    // each round to test each query by itself.
    for (const auto replace : {0, 1, 2}) {
        option = api.GetSkinsOption(VK("main"), VK("Button"), VK("Image"), nullptr, 0);
        if (replace == 0) api.GetSkinsToInt(VK("main"), VK("Button"), VK("Width"), 0, 1);
        if (replace == 1) api.GetSkinsColor(VK("main"), VK("Button"), VK("Color"), 0, 1);
        if (replace == 2) {
            int a, b, c, d;
            api.GetControlPos(VK("main"), VK("Button"), &a, &b, &c, &d, 1);
        }
        EXPECT_NE(Text(option), u"btn.png") << "query " << replace << " refills the option slot";
    }
    api.UnitializeLibrary(VK("other"));
}

// A host may hand a text it was given back as the default of the same query, while the text is
// still valid: the default must come back whole, though the slot that held it is refilled.
TEST_F(OptionLookupTest, ATextGivenBackAsTheDefaultComesBackWhole) {
    const vk_char* option = api.GetSkinsOption(VK("main"), VK("Button"), VK("Image"), nullptr, 0);
    EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), VK("Missing"), VK("Key"), option, 0)),
              u"btn.png");
    // Its tail too, which the slot that holds it takes in place.
    option = api.GetSkinsOption(VK("main"), VK("Button"), VK("Image"), nullptr, 0);
    // Skipping three units of "btn.png" leaves ".png", so source and destination overlap within
    // one slot.
    EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), VK("Missing"), VK("Key"), option + 3, 0)),
              u".png");
    EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), VK("Dialog"), VK("Title"), nullptr, 1)), u"Hello")
        << "a longer text after a shorter one";
    const vk_char* keys = api.GetAllKeyArrBySection(VK("main"), VK("Dialog"), VK(","), nullptr);
    EXPECT_EQ(Text(api.GetAllKeyArrBySection(VK("main"), VK("Missing"), VK(","), keys)), u"title");
    const vk_char* file = api.GetSkinsFile(VK("main"), VK("Button"), VK("Image"), VK("kept"), 0);
    EXPECT_EQ(Text(api.GetSkinsFile(VK("main"), VK("Missing"), VK("Key"), file, 0)), u"kept");
}

// Files are written between the queries with no reload, so whether a file exists is decided at the
// time of the query. The value is chosen first and then looked for only in the folder of the file
// that gave it: btn.png in the common folder does not help a value from the module.
TEST_F(OptionLookupTest, FilesResolveInTheFolderOfTheFileThatGaveThem) {
    const auto file = [&](const vk_char* section, const vk_char* key, int useCommon) {
        return Text(api.GetSkinsFile(VK("main"), section, key, VK("def"), useCommon));
    };
    EXPECT_EQ(file(VK("Button"), VK("Image"), 1), u"def") << "btn.png does not exist yet";
    skins.Write("Blue/common/btn.png", "x");
    EXPECT_EQ(file(VK("Button"), VK("Image"), 1), u"def") << "no second try in the common folder";
    skins.Write("Blue/main/btn.png", "x");
    EXPECT_EQ(file(VK("Button"), VK("Image"), 1), skins.LibraryPath("Blue/main/btn.png"));
    skins.Write("Blue/common/cbtn.png", "x");
    // No file has a section Missing, so the key alone finds cbtn.png, which resolves in the common
    // folder because the common file gave it.
    EXPECT_EQ(file(VK("Missing"), VK("Image"), 1), skins.LibraryPath("Blue/common/cbtn.png"))
        << "key alone, from the common file";
    // A default is handed back as it was given, without a check that it exists.
    EXPECT_EQ(
        Text(api.GetSkinsFile(VK("main"), VK("Nothing"), VK("Image"), VK("/no/such/file"), 0)),
        u"/no/such/file");
}

// Values from a theme never name a file outside the theme's folder.
TEST(SkinFileConfinementTest, ValuesStayInsideTheTheme) {
    SkinsTree skins;
    skins.AddTheme("Blue", "Blue",
                   "[Shared]\r\nUp=..\\main\\img\\a.png\r\nOut=..\\..\\outside.png\r\n");
    // The limit is the theme's folder, not the module's: Sibling may cross into common, while
    // Climb and Deep go one level further and are refused.
    skins.Write("Blue/main/skin.ini",
                "[F]\r\nSub=img\\a.png\r\nSlash=img/a.png\r\nDot=.\\img\\a.png\r\n"
                "Sibling=..\\common\\c.png\r\nBack=img\\..\\img\\a.png\r\n"
                "Climb=..\\..\\outside.png\r\nDeep=img\\..\\..\\..\\outside.png\r\n"
                "Spaced=.. \\.. \\outside.png\r\nDots=...\\...\\outside.png\r\n"
                "Rooted=\\outside.png\r\nForward=/outside.png\r\nDrive=C:\\outside.png\r\n");
    skins.Write("Blue/main/img/a.png", "x");
    skins.Write("Blue/common/c.png", "x");
    // This file exists so that a climbing value cannot fail just for want of a target: from
    // Blue/main, "..\..\outside.png" passes Blue and lands here.
    skins.Write("outside.png", "x");
    VeneerkitApi api;
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    // Windows answers the path as the theme wrote it, and resolves its "." and ".." when the host
    // opens it; POSIX answers it resolved already, as it was checked.
    struct Case {
        // A null resolved marks a value that must be refused, so the host gets its default;
        // otherwise written and resolved are two spellings of one file.
        const vk_char* section;
        const vk_char* key;
        std::u16string written;
        const char* resolved;
    };
    // The values are appended directly to this text, so it has to end in a separator.
    const std::u16string main = skins.LibraryPath("Blue/main", true);
    const Case cases[] = {
        {VK("F"), VK("Sub"), main + u"img\\a.png", "Blue/main/img/a.png"},
        {VK("F"), VK("Slash"), main + u"img/a.png", "Blue/main/img/a.png"},
        {VK("F"), VK("Dot"), main + u".\\img\\a.png", "Blue/main/img/a.png"},
        {VK("F"), VK("Sibling"), main + u"..\\common\\c.png", "Blue/common/c.png"},
        {VK("F"), VK("Back"), main + u"img\\..\\img\\a.png", "Blue/main/img/a.png"},
        {VK("Shared"), VK("Up"), skins.LibraryPath("Blue/common", true) + u"..\\main\\img\\a.png",
         "Blue/main/img/a.png"},
        {VK("F"), VK("Climb"), u"", nullptr},
        {VK("F"), VK("Deep"), u"", nullptr},
        {VK("F"), VK("Spaced"), u"", nullptr},
        {VK("F"), VK("Dots"), u"", nullptr},
        {VK("F"), VK("Rooted"), u"", nullptr},
        {VK("F"), VK("Forward"), u"", nullptr},
        {VK("F"), VK("Drive"), u"", nullptr},
        {VK("Shared"), VK("Out"), u"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U16ToUtf8(Text(c.key)));
#if defined(_WIN32)
        const std::u16string expected = c.resolved == nullptr ? u"def" : c.written;
#else
        const std::u16string expected =
            c.resolved == nullptr ? u"def" : skins.LibraryPath(c.resolved);
#endif
        // useCommon is 1 because the Shared rows exist only in the common file, whose values are
        // held to the same limit.
        EXPECT_EQ(Text(api.GetSkinsFile(VK("main"), c.section, c.key, VK("def"), 1)), expected);
    }
    api.UnitializeLibrary(VK("main"));
}

}  // namespace
}  // namespace veneerkit::test
