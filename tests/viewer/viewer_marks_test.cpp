// What the viewer's status bar says of a theme beside drawing it: lint's counts, its first error
// and the colours the library reads otherwise, found off the window's thread; the images and
// fonts drawn otherwise than the theme says.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "drawn_otherwise.h"
#include "skins_tree.h"
#include "theme_linter.h"

namespace veneerkit::test {
namespace {

std::wstring Wide(const std::filesystem::path& path) {
    return path.wstring();
}

// Waits for the lint asked for last; the deadline is only for a linter that never ends.
viewer::LintSummary Outcome(viewer::ThemeLinter& linter) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        if (std::optional<viewer::LintSummary> summary = linter.Take()) return *summary;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ADD_FAILURE() << "no lint ended within 60 s";
    return {};
}

TEST(ViewerMarksTest, LintTellsCountsFirstErrorAndMisreadColours) {
    SkinsTree skins;
    skins.AddTheme("marked", "Marked");
    skins.Write("marked/editor/skin.ini",
                "[Editor]\r\nSelection=#3A3F4\r\nText=#102030\r\nLineNumbers=rgb(300,0,0)\r\n"
                "[Editor]\r\nTabWidth=4\r\n");
    skins.AddTheme("clean", "Clean");
    // Posted to no window, the messages that a lint has ended go to the linter's own thread.
    viewer::ThemeLinter linter(nullptr, WM_APP);
    linter.Start(Wide(skins.root() / "marked"), Wide(skins.root() / "theme-schema.json"));
    const viewer::LintSummary marked = Outcome(linter);
    EXPECT_EQ(marked.counts, L"2 errors, 1 warning, 0 notes");
    EXPECT_EQ(marked.firstError.rfind(L"marked\\editor\\skin.ini:2:11: [Editor] Selection = ", 0),
              0u)
        << std::string(marked.firstError.begin(), marked.firstError.end());
    ASSERT_EQ(marked.misreadColours.size(), 2u);
    EXPECT_EQ(marked.misreadColours[0], L"[Editor] Selection = \"#3A3F4\" drawn as #3A3FF4");
    EXPECT_EQ(
        marked.misreadColours[1].rfind(L"[Editor] LineNumbers = \"rgb(300,0,0)\" drawn as #", 0),
        0u);

    // Only the lint asked for last is told: one asked for before it and ended is dropped.
    linter.Start(Wide(skins.root() / "marked"), L"");
    linter.Start(Wide(skins.root() / "clean"), L"");
    const viewer::LintSummary clean = Outcome(linter);
    EXPECT_EQ(clean.counts, L"0 errors, 0 warnings, 0 notes");
    EXPECT_TRUE(clean.firstError.empty());
    EXPECT_TRUE(clean.misreadColours.empty());
    EXPECT_FALSE(linter.Take().has_value());
}

int CALLBACK TakeFirstFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM face) {
    *reinterpret_cast<std::wstring*>(face) = font->lfFaceName;
    return 0;
}

TEST(ViewerMarksTest, ImagesNotDecodedAndFontsNotInstalledAreTold) {
    HDC screen = GetDC(nullptr);
    LOGFONTW any{};
    any.lfCharSet = DEFAULT_CHARSET;
    std::wstring installed;
    EnumFontFamiliesExW(screen, &any, &TakeFirstFace, reinterpret_cast<LPARAM>(&installed), 0);
    ReleaseDC(nullptr, screen);
    ASSERT_FALSE(installed.empty());
    const std::wstring missing = L"No Such Face Anywhere";
    HFONT installedFont = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                      0, 0, 0, 0, installed.c_str());
    HFONT missingFont = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                    0, 0, 0, 0, missing.c_str());

    const std::vector<std::wstring> lines = viewer::DrawnOtherwise(
        {{L"the button image", L"", false, L"text buttons"},
         {L"the gutter image", L"C:\\theme\\editor\\images\\gutter.png", true, L"a shade"},
         {L"the button image", L"C:\\theme\\main\\images\\button.png", false, L"text buttons"}},
        {{installed, installedFont}, {missing, missingFont}, {missing, missingFont}});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], L"the button image button.png does not decode: text buttons instead");
    EXPECT_EQ(lines[1].rfind(L"drawn with ", 0), 0u);
    EXPECT_NE(lines[1].find(L": No Such Face Anywhere is not installed"), std::wstring::npos);
    EXPECT_EQ(lines[1].find(L"drawn with No Such Face Anywhere"), std::wstring::npos);
    DeleteObject(installedFont);
    DeleteObject(missingFont);
}

}  // namespace
}  // namespace veneerkit::test
