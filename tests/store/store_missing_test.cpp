// A host that ships without the settings store library: the store calls fail softly.
#include <gtest/gtest.h>

#include <filesystem>

#include "skins_tree.h"
#include "temp_folder.h"
#include "text.h"
#include "veneerkit_api.h"

namespace veneerkit::test {
namespace {

// Natively the built library sits beside the store library, so load a copy kept alone; on
// Windows this program's folder holds Veneerkit.dll without Orvexa.dll.
std::string LibraryWithoutStore(const TempFolder& folder) {
    const std::filesystem::path built(VENEERKIT_LIBRARY_PATH);
    if (!built.is_absolute()) return built.string();
    const auto copy = folder.path() / built.filename();
    std::filesystem::copy_file(built, copy);
    return copy.string();
}

TEST(StoreMissingTest, ThemeNameIsDefaultAndNothingIsStored) {
    SkinsTree skins;
    skins.AddTheme("Blue", "Blue", "[C]\r\nk=v\r\n");
    skins.Write("Blue/main/skin.ini", "[M]\r\nk=module\r\n");
    TempFolder folder;
    VeneerkitApi api(LibraryWithoutStore(folder));
    ASSERT_TRUE(api.library.loaded());
    EXPECT_EQ(Text(api.GetThemeName()), u"Default");
    EXPECT_EQ(api.SetThemeName(VK("Blue")), 0);
    EXPECT_EQ(Text(api.GetThemeName()), u"Default");
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(api.InitializeSkins(VK("main")), 1) << "the first theme serves";
    EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), VK("M"), VK("k"), nullptr, 0)), u"module");
    EXPECT_EQ(api.UnitializeLibrary(VK("main")), 1);
}

}  // namespace
}  // namespace veneerkit::test
