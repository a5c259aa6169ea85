// The library as a host sees it: loaded by name, registering and unregistering modules, and the
// fallbacks every per-module export gives without a registration.
#include <gtest/gtest.h>

#include "skins_tree.h"
#include "text.h"
#include "veneerkit_api.h"

namespace veneerkit::test {
namespace {

// skins is declared before api, so the folder exists before the library object is built and
// outlives it.
class FrameTest : public ::testing::Test {
protected:
    SkinsTree skins;
    VeneerkitApi api;
};

TEST_F(FrameTest, RegistersOnlyNonEmptyNamesAndRemovesOnce) {
    EXPECT_EQ(api.InitializeLibrary(nullptr), 0);
    EXPECT_EQ(api.InitializeLibrary(VK("")), 0);
    EXPECT_EQ(api.UnitializeLibrary(nullptr), 0);
    EXPECT_EQ(api.UnitializeLibrary(VK("")), 0);
    EXPECT_EQ(api.UnitializeLibrary(VK("main")), 0) << "empty registry";

    // No "skins" content at all: registration still succeeds.
    EXPECT_EQ(api.InitializeLibrary(VK("main")), 1);
    // Registering a name twice succeeds without counting: the one removal below ends it, and the
    // next returns 0.
    EXPECT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(api.UnitializeLibrary(VK("main")), 1);
    EXPECT_EQ(api.UnitializeLibrary(VK("main")), 0);
}

TEST_F(FrameTest, NamesDifferingInCaseAreSeparateModules) {
    ASSERT_EQ(api.InitializeLibrary(VK("Main")), 1);
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    // Names must match exactly, so MAIN finds neither module, and removing Main leaves main in
    // place.
    EXPECT_EQ(api.UnitializeLibrary(VK("MAIN")), 0);
    EXPECT_EQ(api.InitializeSkins(VK("MAIN")), 0);
    EXPECT_EQ(api.UnitializeLibrary(VK("Main")), 1);
    EXPECT_NE(api.GetSkinsOption(VK("main"), VK("s"), VK("k"), VK("d"), 1), nullptr);
    EXPECT_EQ(api.UnitializeLibrary(VK("main")), 1);
}

// Every per-module export, for a module that was never registered, for one that was removed and
// for names that begin like the module asked for just before, or go on past it.
TEST_F(FrameTest, UnregisteredModulesGetTheCallersDefaults) {
    ASSERT_EQ(api.InitializeLibrary(VK("gone")), 1);
    ASSERT_EQ(api.UnitializeLibrary(VK("gone")), 1);
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    const vk_char* const defaultText = VK("fallback");
    // The cast gives the list one element type; with a bare nullptr beside the string pointers it
    // could not be deduced.
    for (const vk_char* module : {static_cast<const vk_char*>(nullptr), VK(""), VK("never"),
                                  VK("gone"), VK("mai"), VK("mainx"), VK("MAIN")}) {
        SCOPED_TRACE(U16ToUtf8(Text(module)));
        // Each round first asks for main, which is registered, so the lookups that follow come
        // right after a hit; mai and mainx would then expose a comparison that stops at the
        // shorter length.
        EXPECT_NE(api.GetSkinsOption(VK("main"), VK("s"), VK("k"), defaultText, 1), defaultText);
        EXPECT_EQ(api.InitializeSkins(module), 0);
        // For an unregistered name the very pointer passed comes back, null included, so these
        // lines compare addresses and not text.
        EXPECT_EQ(api.GetSkinsOption(module, VK("s"), VK("k"), defaultText, 1), defaultText);
        EXPECT_EQ(api.GetSkinsOption(module, VK("s"), VK("k"), nullptr, 1), nullptr);
        EXPECT_EQ(api.GetAllKeyArrBySection(module, VK("s"), VK(","), defaultText), defaultText);
        EXPECT_EQ(api.GetAllKeyArrBySection(module, VK("s"), VK(","), nullptr), nullptr);
        EXPECT_EQ(api.GetSkinsFile(module, VK("s"), VK("k"), defaultText, 1), defaultText);
        EXPECT_EQ(api.GetSkinsFile(module, VK("s"), VK("k"), nullptr, 0), nullptr);
        EXPECT_EQ(api.GetSkinsColor(module, VK("s"), VK("k"), 0x123456, 1), 0x123456);
        EXPECT_EQ(api.GetSkinsToInt(module, VK("s"), VK("k"), -42, 1), -42);
        int left = 1, top = 2, width = 3, height = 4;
        // With no such module the four values must stay 1, 2, 3, 4; a registered module without
        // entries sets them to 0 instead.
        api.GetControlPos(module, VK("s"), &left, &top, &width, &height, 1);
        EXPECT_EQ(std::make_tuple(left, top, width, height), std::make_tuple(1, 2, 3, 4));
    }
    EXPECT_EQ(api.InitializeSkins(VK("never")), 0);
    EXPECT_EQ(api.UnitializeLibrary(VK("never")), 0) << "InitializeSkins must not register";
    EXPECT_EQ(api.UnitializeLibrary(VK("main")), 1);
}

TEST_F(FrameTest, RegisteredModuleReturnsCopiesNeverTheCallersPointer) {
    // No skin file exists here, so the text answers below are the defaults, yet held in the
    // library's own strings.
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    const vk_char* const defaultText = VK("fallback");
    const vk_char* option = api.GetSkinsOption(VK("main"), VK("s"), VK("k"), defaultText, 1);
    EXPECT_NE(option, defaultText);
    EXPECT_EQ(Text(option), u"fallback");
    // A null default turns into an empty string once the module is registered; an unregistered one
    // gives null back.
    const vk_char* empty = api.GetSkinsOption(VK("main"), VK("s"), VK("k"), nullptr, 1);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(Text(empty), u"");
    const vk_char* keys = api.GetAllKeyArrBySection(VK("main"), VK("s"), VK(","), defaultText);
    EXPECT_NE(keys, defaultText);
    EXPECT_EQ(Text(keys), u"fallback");
    const vk_char* file = api.GetSkinsFile(VK("main"), VK("s"), VK("k"), nullptr, 1);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(Text(file), u"");
    // Nonzero starting values show that the zeros were written and not left over.
    int left = 1, top = 2, width = 3, height = 4;
    api.GetControlPos(VK("main"), VK("s"), &left, &top, &width, &height, 1);
    EXPECT_EQ(std::make_tuple(left, top, width, height), std::make_tuple(0, 0, 0, 0));
    EXPECT_EQ(api.UnitializeLibrary(VK("main")), 1);
}

TEST_F(FrameTest, ThemeExportsNeedNoRegistration) {
    // The theme is added after api was built, so the list of themes cannot have been fixed at that
    // point.
    skins.AddTheme("Ocean", "Ocean");
    EXPECT_EQ(api.GetAllThemesCount(), 1u);
    EXPECT_EQ(Text(api.GetThemeNameByIndex(0)), u"Ocean");
    EXPECT_EQ(api.ThemeExists(VK("Ocean")), 1);
    EXPECT_EQ(api.SetThemeName(nullptr), 0);
}

// Unloading with modules still registered must release their contexts: the leak checkers of the
// sanitizer build and valgrind see this test.
TEST(FrameUnloadTest, UnloadReleasesRegisteredModules) {
    SkinsTree skins;
    skins.AddTheme("Ocean", "Ocean", "[Button]\r\nWidth=80\r\n");
    skins.Write("Ocean/main/skin.ini", "[Button]\r\nImage=btn.png\r\n");
    // api leaves scope at the end of each round with main and editor still registered, and the
    // next round builds a new one, so the case also covers loading again after such an unload.
    for (int round = 0; round < 3; ++round) {
        VeneerkitApi api;
        ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
        ASSERT_EQ(api.InitializeLibrary(VK("editor")), 1);
        // Section and key are found whatever their case, button for [Button], unlike module names.
        // The read also gives the context content that unloading has to free.
        EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), VK("button"), VK("image"), nullptr, 0)),
                  u"btn.png");
        EXPECT_EQ(api.GetAllThemesCount(), 1u);
    }
}

}  // namespace
}  // namespace veneerkit::test
