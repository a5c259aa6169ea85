// Themes are downloaded from anyone: what a theme built to harm the host gets, through the exports.
// A file answer never leads outside the theme, by its text, a link or a device name, and never
// names a file the host could not open as the library saw it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "skins_tree.h"
#include "temp_folder.h"
#include "text.h"
#include "unix_shell.h"
#include "veneerkit_api.h"

namespace veneerkit::test {
namespace {

// A library path as the OS names it: on POSIX a name that is no UTF-8 came as lone surrogates.
std::filesystem::path PathOf(const std::u16string& text) {
#if defined(_WIN32)
    return std::filesystem::path(text);
#else
    return std::filesystem::path(platform::EncodeUtf8Lossless(text).value_or(std::string()));
#endif
}

class HostileThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        skins.AddTheme("Ocean", "Ocean", "[Button]\r\nCaption=OK\r\n");
        skins.Write("Ocean/main/images/logo.png", "png");
        outside = skins.root().parent_path() / "outside";
        WriteFile(outside / "secret.png", "secret");
        WriteFile(outside / "common" / "skin.ini",
                  "[Skin]\r\nDescription=Escaped\r\n[Button]\r\nImage=secret.png\r\n");
    }
    void TearDown() override {
        api.UnitializeLibrary(VK("main"));
        std::filesystem::remove_all(outside);
    }

    // What GetSkinsFile answers for the module's value, written in a UTF-16 file so that any unit
    // can be in it.
    std::u16string FileAnswer(const std::u16string& value) {
        skins.Write("Ocean/main/skin.ini", Utf16LeFile(u"[Button]\r\nImage=" + value + u"\r\n"));
        if (api.InitializeLibrary(VK("main")) != 1 || api.InitializeSkins(VK("main")) != 1)
            return u"not loaded";
        return Text(api.GetSkinsFile(VK("main"), VK("Button"), VK("Image"), VK("default"), 0));
    }

    SkinsTree skins;
    VeneerkitApi api;
    std::filesystem::path outside;
};

struct FileCase {
    std::u16string value;
    bool answered;  // the path of the theme's images/logo.png, else the default
};

TEST_F(HostileThemeTest, DeviceNamesAndOverlongValuesAreNoFiles) {
    const std::u16string dots = [] {
        std::u16string text;
        for (int i = 0; i < 100000; ++i) text += u"./";
        return text;
    }();
    const FileCase cases[] = {
        {u"images/logo.png", true},
        {u"images\\logo.png", true},
        // Windows opens a device by these names in any folder, with any extension.
        {u"NUL", false},
        {u"CON", false},
        {u"aux.png", false},
        {u"com1.png", false},
        {u"lpt1", false},
        {u"conin$", false},
        {u"images/nul.bmp", false},
        // Longer than any Windows path: no file, however it resolves.
        {dots + u"images/logo.png", false},
        // No file is named with a lone surrogate that no bytes decode to.
        {u"images/logo\xD800.png", false},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(U16ToUtf8(c.value.substr(0, 40)));
        const std::u16string answer = FileAnswer(c.value);
        if (c.answered) {
            EXPECT_TRUE(std::filesystem::equivalent(PathOf(answer),
                                                    skins.root() / "Ocean/main/images/logo.png"));
        } else {
            // Not EXPECT_EQ: a wrong answer may be 200 000 units long.
            EXPECT_TRUE(answer == u"default") << U16ToUtf8(answer.substr(0, 200));
        }
    }
}

// The host opens what the library checked: a folder that is missing before a ".." does not
// matter on Windows, and must not in the answer on POSIX either.
TEST_F(HostileThemeTest, AnswerOpensTheFileThatWasChecked) {
    const std::u16string answer = FileAnswer(u"nosuch/../images/./logo.png");
    ASSERT_NE(answer, u"default");
    std::ifstream file{PathOf(answer)};
    EXPECT_TRUE(file.good()) << U16ToUtf8(answer);
#if !defined(_WIN32)
    EXPECT_EQ(PathOf(answer), skins.root() / "Ocean/main/images/logo.png");
#endif
}

// Links and special files that a theme can hold, made by the shell on both builds: under Wine a
// link to a file shows as a plain file, and only the real path tells where it leads.
TEST_F(HostileThemeTest, LinksOutOfTheThemeAndSpecialFilesAreNoFiles) {
    const auto main = skins.root() / "Ocean" / "main";
    const std::string out = UnixPath(outside);
    ASSERT_TRUE(Shell(main, "ln -s '" + out + "/secret.png' link.png && ln -s '" + out +
                                "' etc && ln -s images/logo.png alias.png && ln -s /dev/zero "
                                "zero.png && mkfifo pipe.png && touch empty.png"));
    const FileCase cases[] = {
        {u"link.png", false},
        {u"etc/secret.png", false},
        {u"etc", false},
        {u"zero.png", false},
        {u"pipe.png", false},
        // A link that stays inside the theme is as good as its target.
        {u"alias.png", true},
        // Shows no size, as a special file does, and is still a file.
        {u"empty.png", true},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(U16ToUtf8(c.value));
        const std::u16string answer = FileAnswer(c.value);
        if (c.answered)
            EXPECT_EQ(PathOf(answer), main / PathOf(c.value));
        else
            EXPECT_EQ(answer, u"default");
    }
    // By the shell too: under Wine the Windows build's folder removal spins on a pipe or a device.
    EXPECT_TRUE(Shell(main, "rm link.png etc alias.png zero.png pipe.png empty.png"));
}

// An answer is kept from one call to the next only while the file at its path stays the one that
// was checked: what changes on disk between two calls, without a load between them, shows in the
// next answer, links out of the theme included.
TEST_F(HostileThemeTest, AnswersFollowTheDiskBetweenLoads) {
    const auto main = skins.root() / "Ocean" / "main";
    WriteFile(outside / "images" / "logo.png", "outside logo");
    skins.Write("Ocean/main/skin.ini", "[Button]\r\nImage=images/logo.png\r\nLink=link.png\r\n");
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    const std::string out = UnixPath(outside);
    struct Step {
        std::string change;  // a shell command in the module's folder
        bool imageAnswered;  // Image names images/logo.png, else the default
        bool linkAnswered;   // Link names link.png, else the default
    };
    const Step steps[] = {
        {"ln -s '" + out + "/secret.png' link.png", true, false},
        {"rm images/logo.png", false, false},
        {"echo png > images/logo.png && rm link.png && echo png > link.png", true, true},
        {"rm images/logo.png && ln -s '" + out + "/secret.png' images/logo.png", false, true},
        {"rm images/logo.png && echo png > images/logo.png", true, true},
        {"mv images inside && ln -s '" + out + "/images' images", false, true},
        {"rm images && mv inside images && rm link.png && ln -s /dev/zero link.png", true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        ASSERT_TRUE(Shell(main, step.change));
        const std::u16string image =
            Text(api.GetSkinsFile(VK("main"), VK("Button"), VK("Image"), VK("default"), 0));
        const std::u16string link =
            Text(api.GetSkinsFile(VK("main"), VK("Button"), VK("Link"), VK("default"), 0));
        if (step.imageAnswered)
            EXPECT_EQ(PathOf(image), main / "images" / "logo.png");
        else
            EXPECT_EQ(image, u"default");
        if (step.linkAnswered)
            EXPECT_EQ(PathOf(link), main / "link.png");
        else
            EXPECT_EQ(link, u"default");
    }
    EXPECT_TRUE(Shell(main, "rm link.png"));
}

// A skin file that is a pipe, a device or a folder is no file to read: the load keeps what it had
// and never waits for a writer, on either build.
TEST_F(HostileThemeTest, SkinFilesThatAreNoFilesKeepTheLastLoad) {
    skins.Write("Ocean/main/skin.ini", "[Button]\r\nWidth=80\r\n");
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    const auto main = skins.root() / "Ocean" / "main";
    for (const char* plant : {"mkfifo skin.ini", "ln -s /dev/zero skin.ini", "mkdir skin.ini"}) {
        SCOPED_TRACE(plant);
        ASSERT_TRUE(Shell(main, std::string("rm -r skin.ini && ") + plant));
        EXPECT_EQ(api.InitializeSkins(VK("main")), 0);
        EXPECT_EQ(api.GetSkinsToInt(VK("main"), VK("Button"), VK("Width"), -1, 0), 80);
    }
    EXPECT_TRUE(Shell(main, "rm -r skin.ini"));
}

#if !defined(_WIN32)
// On POSIX a "\" is an ordinary unit of a name; it must not become a separator that climbs.
TEST_F(HostileThemeTest, FolderNamedWithABackslashIsNoTheme) {
    WriteFile(skins.root() / "..\\outside" / "common" / "skin.ini",
              "[Skin]\r\nDescription=Escaped\r\n");
    api.LoadAllThemeAndPath(1);
    EXPECT_EQ(Text(api.GetAllThemesName(VK(","))), u"Ocean");
    EXPECT_EQ(api.ThemeExists(VK("Escaped")), 0);
}

// Names that are not UTF-8 travel to UTF-16 and back unchanged: a theme in such a folder loads,
// and a value names a file so named as a lone surrogate for each byte that is no UTF-8.
TEST_F(HostileThemeTest, FolderAndFileNamesThatAreNotUtf8) {
    const std::filesystem::path theme = skins.root() / std::string("caf\xE9");
    WriteFile(theme / "common" / "skin.ini", "[Skin]\r\nDescription=Cafe\r\n");
    WriteFile(theme / "main" / "skin.ini",
              Utf16LeFile(u"[Button]\r\nImage=images/\xDCE9t\xDCE9.png\r\n"));
    WriteFile(theme / "main" / "images" / std::string("\xE9t\xE9.png"), "png");
    ASSERT_EQ(api.SetThemeName(VK("Cafe")), 1);
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(Text(api.GetAllThemesName(VK(","))), u"Cafe,Ocean");
    EXPECT_EQ(PathOf(Text(api.GetThemePath(VK("Cafe")))), theme / "");
    EXPECT_EQ(
        PathOf(Text(api.GetSkinsFile(VK("main"), VK("Button"), VK("Image"), VK("default"), 0))),
        theme / "main" / "images" / std::string("\xE9t\xE9.png"));
}
#endif

}  // namespace
}  // namespace veneerkit::test
