// A host installed in a folder deeper than 260 units lists its themes, reads their skin files and
// finds their images, as one in a short folder does, and the paths it is given keep their
// ordinary form. The case runs in a copy of this program in such a folder: natively the launcher
// case below makes and starts it; on Windows the test deep_install_deep starts it from outside
// Wine, whose programs cannot start one from so deep a folder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deep_folder.h"
#include "platform/platform.h"
#include "skins_tree.h"
#include "temp_folder.h"
#include "text.h"
#include "veneerkit_api.h"

namespace veneerkit::test {
namespace {

bool RunsFromADeepFolder() {
    return ProgramFolder().u16string().size() > kDeepFolderUnits;
}

// A path under the program's folder with native separators, ".." segments kept as written.
std::u16string BesideProgram(const std::string& relative) {
    return (ProgramFolder() / std::filesystem::u8path(relative)).make_preferred().u16string();
}

// The backend's file services alone, apart from the profile reads.
TEST(DeepInstallTest, FileServicesTakeDeepPaths) {
    if (!RunsFromADeepFolder()) GTEST_SKIP() << "runs in a copy of this program in a deep folder";
    WriteFile(ProgramFolder() / "probe" / "folder" / "file.txt", "12345");
    const char16_t separator = platform::PathSeparator();
    const auto listed = platform::ListFolder(BesideProgram("probe") + separator);
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(*listed, (std::vector<std::u16string>{u".", u"..", u"folder"}));
    EXPECT_TRUE(platform::IsDirectory(BesideProgram("probe/folder")));
    EXPECT_FALSE(platform::IsDirectory(BesideProgram("probe/folder/file.txt")));
    EXPECT_TRUE(platform::PathExists(BesideProgram("probe/folder/file.txt")));
    EXPECT_TRUE(platform::PathExists(BesideProgram("probe/folder/../folder/./file.txt")));
    EXPECT_FALSE(platform::PathExists(BesideProgram("probe/folder/missing.txt")));
    const auto content =
        platform::ReadRegularFile(BesideProgram("probe/folder/file.txt"), platform::kNoSizeLimit);
    ASSERT_FALSE(content.refusal.has_value());
    EXPECT_EQ(content.bytes, "12345");
    EXPECT_EQ(platform::FindFileVersion(BesideProgram("probe/folder/file.txt")),
              std::optional<platform::FileVersion>(content.version));
    EXPECT_EQ(
        platform::ReadRegularFile(BesideProgram("probe/folder/missing.txt"), platform::kNoSizeLimit)
            .refusal,
        platform::ReadRefusal::cannotOpen);
}

TEST(DeepInstallTest, ThemesSkinFilesAndImagesAreFound) {
    if (!RunsFromADeepFolder()) GTEST_SKIP() << "runs in a copy of this program in a deep folder";
    SkinsTree skins(SkinsTree::LeftToTheFoldersMaker{});
    ASSERT_GT(skins.root().u16string().size(), kDeepFolderUnits);
    skins.AddTheme("Forest", "Forest");
    skins.AddTheme("Ocean", "Ocean", "[Window]\r\nTitle=Deep\r\nLogo=images\\logo.png\r\n");
    skins.Write("Ocean/common/images/logo.png", "logo");
    skins.Write("Ocean/main/skin.ini",
                "[Button]\r\nImage=images\\button.png\r\nCaption=Press\r\n"
                "Missing=images\\none.png\r\n");
    skins.Write("Ocean/main/images/button.png", "button");
    VeneerkitApi api;

    EXPECT_EQ(api.GetAllThemesCount(), 2u);
    EXPECT_EQ(Text(api.GetAllThemesName(VK(","))), u"Forest,Ocean");
    EXPECT_EQ(Text(api.GetThemePath(VK("Ocean"))), skins.LibraryPath("Ocean", true));
    EXPECT_EQ(Text(api.GetThemePathByIndex(0)), skins.LibraryPath("Forest"));
    EXPECT_EQ(api.SetThemeName(VK("Ocean")), 1)
        << "the settings store beside the library is not bound";

    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(api.InitializeSkins(VK("main")), 1) << "the common skin file is not read";
    EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), VK("Button"), VK("Caption"), VK("none"), 0)),
              u"Press");
    EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), VK("Window"), VK("Title"), VK("none"), 1)),
              u"Deep");
    EXPECT_EQ(Text(api.GetSkinsFile(VK("main"), VK("Button"), VK("Image"), VK("none"), 0)),
              skins.LibraryPath("Ocean/main/images/button.png"));
    EXPECT_EQ(Text(api.GetSkinsFile(VK("main"), VK("Window"), VK("Logo"), VK("none"), 1)),
              skins.LibraryPath("Ocean/common/images/logo.png"));
    EXPECT_EQ(Text(api.GetSkinsFile(VK("main"), VK("Button"), VK("Missing"), VK("none"), 0)),
              u"none");
    api.UnitializeLibrary(VK("main"));
}

#if !defined(_WIN32)
TEST(DeepInstallLauncherTest, StartsTheCopyInADeepFolder) {
    if (RunsFromADeepFolder()) GTEST_SKIP() << "this is the copy";
    EXPECT_EQ(RunCopyInDeepFolder("--gtest_filter=DeepInstallTest.*"), 0)
        << "the copy's case failed; its output is above";
}
#endif

}  // namespace
}  // namespace veneerkit::test
