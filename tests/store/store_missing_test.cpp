// A host whose settings store library is missing, or is another library under the store's file
// name: the store calls fail softly, and a library that only looks like the store is never
// called.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "skins_tree.h"
#include "temp_folder.h"
#include "text.h"
#include "veneerkit_api.h"

namespace veneerkit::test {
namespace {

// The libraries the build put into this program's folder "planted", each under its own name.
std::filesystem::path Planted(const char* file) {
    return ProgramFolder() / "planted" / file;
}

struct StoreCase {
    const char* name;
    // Put beside the library under the store's file name; none for a missing store.
    std::optional<std::filesystem::path> store;
    bool bound;
};

// The library copied into folder, where nothing else is but what a case plants beside it; this
// program's own folder holds no store either.
std::string LibraryBeside(const TempFolder& folder, const StoreCase& storeCase) {
    const std::filesystem::path copy = folder.path() / VENEERKIT_LIBRARY_FILE;
    std::filesystem::copy_file(Planted(VENEERKIT_LIBRARY_FILE), copy);
    if (storeCase.store)
        std::filesystem::copy_file(*storeCase.store, folder.path() / STORE_LIBRARY_NAME);
    return copy.string();
}

TEST(StoreMissingTest, OnlyTheStoreItselfIsBound) {
    // The real store last: once loaded, it stays for the rest of the process.
    const StoreCase cases[] = {
        {"no store", std::nullopt, false},
        {"a library with the store's calls", Planted(IMPOSTOR_STORE_FILE), false},
        {"this library renamed", Planted(VENEERKIT_LIBRARY_FILE), false},
        {"the store", Planted(ORVEXA_LIBRARY_FILE), true},
    };
    for (const StoreCase& storeCase : cases) {
        SCOPED_TRACE(storeCase.name);
        SkinsTree skins;
        skins.AddTheme("Blue", "Blue", "[C]\r\nk=v\r\n");
        skins.Write("Blue/main/skin.ini", "[M]\r\nk=module\r\n");
        TempFolder folder;
        VeneerkitApi api(LibraryBeside(folder, storeCase));
        ASSERT_TRUE(api.library.loaded());
        EXPECT_EQ(Text(api.GetThemeName()), u"Default");
        EXPECT_EQ(api.SetThemeName(VK("Blue")), storeCase.bound ? 1 : 0);
        EXPECT_EQ(Text(api.GetThemeName()), storeCase.bound ? u"Blue" : u"Default");
        ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
        EXPECT_EQ(api.InitializeSkins(VK("main")), 1) << "the first theme serves";
        EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), VK("M"), VK("k"), nullptr, 0)), u"module");
        EXPECT_EQ(api.UnitializeLibrary(VK("main")), 1);
    }
}

}  // namespace
}  // namespace veneerkit::test
