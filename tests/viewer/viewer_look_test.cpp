// What the viewer takes from a theme's keys where the value is outside what it draws.
#include "viewer_look.h"

#include <gtest/gtest.h>
#include <veneerkit/veneerkit.h>

#include <string>

#include "skins_tree.h"

namespace veneerkit::test {
namespace {

TEST(ViewerLookTest, CaretBlinksNoFasterThanTenTimesASecond) {
    struct Case {
        const char* blinkMs;
        int expected;  // 0: a steady caret
    };
    const Case cases[] = {
        {"1", 100},       {"99", 100}, {"100", 100}, {"530", 530},
        {"10000", 10000}, {"0", 0},    {"-5", 0},    {"10001", 0},
    };
    SkinsTree skins;
    // Every theme in place before the catalogue is first listed.
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::string folder = "Blink" + std::to_string(i);
        skins.AddTheme(folder, folder);
        skins.Write(folder + "/editor/skin.ini",
                    std::string("[Caret]\r\nBlinkMs=") + cases[i].blinkMs + "\r\n");
    }
    ASSERT_EQ(InitializeLibrary(viewer::kMainModule), 1);
    ASSERT_EQ(InitializeLibrary(viewer::kEditorModule), 1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("BlinkMs=") + cases[i].blinkMs);
        const std::wstring theme = L"Blink" + std::to_wstring(i);
        ASSERT_EQ(SetThemeName(theme.c_str()), 1);
        ASSERT_EQ(InitializeSkins(viewer::kEditorModule), 1);
        EXPECT_EQ(viewer::ReadViewerLook().Number(viewer::HostKey::caretBlinkMs),
                  cases[i].expected);
    }
    UnitializeLibrary(viewer::kEditorModule);
    UnitializeLibrary(viewer::kMainModule);
}

}  // namespace
}  // namespace veneerkit::test
