// The theme catalogue and the selected theme, through the exports, on skins folders made here.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include "orvexa_api.h"
#include "skins_tree.h"
#include "text.h"
#include "veneerkit_api.h"

namespace veneerkit::test {
namespace {

// The store as another program sees it, to check what the library wrote.
struct StoreView : OrvexaApi {
    // Opens the key without creating it, so asking leaves the store unchanged. A non-zero result
    // counts as no key.
    bool HasSettingsKey() {
        orvexa_key key = nullptr;
        if (OrvexaOpenKey(kCurrentUser, Arg(u"\\Settings"), 0, 0xF003F, &key) != 0) return false;
        OrvexaCloseKey(key);
        return true;
    }
    // Type and bytes of the "Theme" value; type 0 when there is none.
    std::pair<uint32_t, std::vector<uint8_t>> Theme() {
        // A key that does not open and a value that cannot be queried both give a
        // value-initialised pair: type 0 and no bytes.
        orvexa_key key = nullptr;
        if (OrvexaOpenKey(kCurrentUser, Arg(u"\\Settings"), 0, 0xF003F, &key) != 0) return {};
        std::vector<uint8_t> bytes(8192);
        uint32_t type = 0;
        uint32_t size = static_cast<uint32_t>(bytes.size());
        const int32_t result =
            OrvexaQueryValue(key, Arg(u"Theme"), nullptr, &type, bytes.data(), &size);
        OrvexaCloseKey(key);
        if (result != 0) return {};
        bytes.resize(size);
        return {type, bytes};
    }
    // Writes type and bytes directly, without SetThemeName, so a test chooses the terminator and
    // length itself. A failed create ends this helper, as there is no key to write to, but not the
    // calling test; after a failed write the key is still closed.
    void SetTheme(uint32_t type, const std::vector<uint8_t>& bytes) {
        orvexa_key key = nullptr;
        ASSERT_EQ(OrvexaCreateKey(kCurrentUser, Arg(u"\\Settings"), 0, nullptr, 0, 0xF003F, nullptr,
                                  &key, nullptr),
                  0);
        EXPECT_EQ(OrvexaSetValue(key, Arg(u"Theme"), 0, type, bytes.data(),
                                 static_cast<uint32_t>(bytes.size())),
                  0);
        OrvexaCloseKey(key);
    }
};

// Puts the low byte first whatever the machine's own order: u'O', 0x004F, becomes 4F 00. With the
// NUL, u"Ocean" takes 5 * 2 + 2 = 12 bytes.
std::vector<uint8_t> Utf16Bytes(const std::u16string& text, bool withNul) {
    std::vector<uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    if (withNul) bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

// A folder's last write, read and then set back as a copy or an unpacked archive sets it.
class FolderWriteTime {
public:
    // Reads the time at construction, so the object has to be made before the folder is changed;
    // SetBack writes that saved value again.
    explicit FolderWriteTime(const std::filesystem::path& folder) : folder_(folder) {
#if defined(_WIN32)
        const HANDLE handle = Open();
        EXPECT_TRUE(GetFileTime(handle, nullptr, nullptr, &written_));
        CloseHandle(handle);
#else
        struct stat status {};
        EXPECT_EQ(stat(folder.c_str(), &status), 0);
        written_ = status.st_mtim;
#endif
    }

    void SetBack() const {
#if defined(_WIN32)
        const HANDLE handle = Open();
        EXPECT_TRUE(SetFileTime(handle, nullptr, nullptr, &written_));
        CloseHandle(handle);
#else
        // UTIME_OMIT leaves the access time alone. The call itself moves the folder's change time,
        // which utimensat cannot set, and ThemeAddedUnderALastWriteSetBackIsListed depends on that
        // trace.
        const timespec times[2] = {{0, UTIME_OMIT}, written_};
        EXPECT_EQ(utimensat(AT_FDCWD, folder_.c_str(), times, 0), 0);
#endif
    }

    bool operator==(const FolderWriteTime& other) const {
#if defined(_WIN32)
        return CompareFileTime(&written_, &other.written_) == 0;
#else
        return written_.tv_sec == other.written_.tv_sec &&
               written_.tv_nsec == other.written_.tv_nsec;
#endif
    }

private:
#if defined(_WIN32)
    HANDLE Open() const {
        // CreateFileW needs FILE_FLAG_BACKUP_SEMANTICS to open a directory. The same handle setup
        // serves reading and setting the time, hence both attribute rights.
        const HANDLE handle =
            CreateFileW(folder_.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        EXPECT_NE(handle, INVALID_HANDLE_VALUE);
        return handle;
    }
    FILETIME written_{};
#else
    timespec written_{};
#endif
    std::filesystem::path folder_;
};

// Each test gets a new fixture. Members are built in the order declared and destroyed in reverse,
// so the skins tree is there before the library interface and outlasts it.
class ThemeTest : public ::testing::Test {
protected:
    // A theme whose main module says which theme it is.
    void AddTheme(const std::string& folder, const std::string& name) {
        // The folder name goes into both files, as Common in the theme's common file and as Theme
        // in its main module. A test can thus tell which folder was loaded even when two themes
        // share a display name.
        skins.AddTheme(folder, name, "[Where]\r\nCommon=" + folder + "\r\n");
        skins.Write(folder + "/main/skin.ini", "[Where]\r\nTheme=" + folder + "\r\n");
    }
    std::u16string ThemeOfMain() {
        return Text(api.GetSkinsOption(VK("main"), VK("Where"), VK("Theme"), VK("none"), 0));
    }

    SkinsTree skins;
    VeneerkitApi api;
    StoreView store;
};

// By code unit 'A' (0x41) precedes 'B' (0x42), and 'B' precedes 'b' (0x62), so the order is Aqua,
// Blue, blue although the folders are t3, t2 and t1. Names that differ in case alone stay separate
// themes.
TEST_F(ThemeTest, CatalogueIsInOrdinalOrderOfDisplayNames) {
    AddTheme("t1", "blue");
    AddTheme("t2", "Blue");
    AddTheme("t3", "Aqua");
    skins.Write("modules-only/main/skin.ini", "[Where]\r\nTheme=none\r\n");  // no marker file
    skins.Write("nodescription/common/skin.ini", "[Skin]\r\nName=x\r\n");
    // Cut at the semicolon, this description leaves nothing, and the folder is not counted.
    skins.Write("emptydescription/common/skin.ini", "[Skin]\r\nDescription= ;nothing\r\n");
    skins.Write("plain-file.ini", "[Skin]\r\nDescription=File\r\n");
    EXPECT_EQ(api.GetAllThemesCount(), 3u);
    EXPECT_EQ(Text(api.GetAllThemesName(VK(";"))), u"Aqua;Blue;blue");
    EXPECT_EQ(Text(api.GetAllThemesName(nullptr)), u"AquaBlueblue");
    EXPECT_EQ(Text(api.GetThemeNameByIndex(2)), u"blue");
    EXPECT_EQ(Text(api.GetThemePathByIndex(0)), skins.LibraryPath("t3"));
    EXPECT_EQ(Text(api.GetThemeNameByIndex(-1)), u"");
    EXPECT_EQ(Text(api.GetThemeNameByIndex(3)), u"");
    EXPECT_EQ(Text(api.GetThemePathByIndex(3)), u"");
    EXPECT_EQ(api.ThemeExists(VK("Blue")), 1);
    EXPECT_EQ(api.ThemeExists(VK("BLUE")), 0);
    EXPECT_EQ(api.ThemeExists(nullptr), 0);
    // A known name gives its own folder. One that is unknown, empty or null gets the first theme
    // in the order, Aqua in t3.
    EXPECT_EQ(Text(api.GetThemePath(VK("blue"))), skins.LibraryPath("t1", true));
    for (const vk_char* unknown : {VK("Nope"), VK(""), static_cast<const vk_char*>(nullptr)})
        EXPECT_EQ(Text(api.GetThemePath(unknown)), skins.LibraryPath("t3", true));
}

// Both descriptions come down to "Ocean" once the comment and the blank before it are gone. The
// entry that remains has the path of b-ocean, listed after a-ocean although it was created first.
TEST_F(ThemeTest, DescriptionIsCutAtItsCommentAndDuplicatesKeepTheLastListed) {
    skins.AddTheme("b-ocean", "Ocean ; the blue one");
    skins.AddTheme("a-ocean", "Ocean");
    EXPECT_EQ(Text(api.GetAllThemesName(VK(","))), u"Ocean");
    EXPECT_EQ(Text(api.GetThemePathByIndex(0)), skins.LibraryPath("b-ocean"));
}

TEST_F(ThemeTest, NoThemesGiveEmptyAnswers) {
    EXPECT_EQ(api.GetAllThemesCount(), 0u);
    EXPECT_EQ(Text(api.GetAllThemesName(VK(","))), u"");
    EXPECT_EQ(Text(api.GetThemePath(VK("x"))), u"");
    EXPECT_EQ(Text(api.GetThemeNameByIndex(0)), u"");
    // With the folder itself gone, registering a module still succeeds; it is loading its skins
    // that reports 0.
    std::filesystem::remove_all(skins.root());
    EXPECT_EQ(api.GetAllThemesCount(), 0u) << "no skins folder at all";
    EXPECT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(api.InitializeSkins(VK("main")), 0);
    api.UnitializeLibrary(VK("main"));
}

TEST_F(ThemeTest, FilledCatalogueIsRescannedOnlyWhenForced) {
    AddTheme("a", "Aqua");
    EXPECT_EQ(api.GetAllThemesCount(), 1u);
    // This pointer refers to text of the catalogue. It outlives the call with 0, which leaves a
    // filled catalogue as it is, but must not be read after the call with 1, which scans the disk
    // again.
    const vk_char* name = api.GetThemeNameByIndex(0);
    AddTheme("b", "Blue");
    std::filesystem::remove_all(skins.root() / "a");
    api.LoadAllThemeAndPath(0);
    EXPECT_EQ(Text(api.GetAllThemesName(VK(","))), u"Aqua");
    EXPECT_EQ(Text(name), u"Aqua") << "catalogue texts live until a forced rescan";
    api.LoadAllThemeAndPath(1);
    EXPECT_EQ(Text(api.GetAllThemesName(VK(","))), u"Blue");
}

// Every context scans for itself, and a host start scans a skins folder that has not changed for a
// while once per module: each scan must still find what the folder holds now.
TEST_F(ThemeTest, ScansOfASettledSkinsFolderSeeEveryChange) {
    // One change to a folder that starts with Aqua in a and Blue in b, with the answers expected
    // afterwards. beforeScan runs ahead of the baseline scan, to prepare what that scan should
    // already have met.
    struct Change {
        const char* what;
        std::function<void()> make;
        std::u16string names;
        std::string firstFolder;
        const char* firstCommonSays;  // what the first theme's common file gives a module
        std::function<void()> beforeScan = [] {};
    };
    // Coral sorts after Aqua, so a stays first. A renamed folder keeps its files, so its common
    // file still says "a" while the path says "renamed". The rewritten description also changes
    // Common to "a2", which shows that the contents were read again and not just the name.
    const Change changes[] = {
        {"theme added", [&] { AddTheme("c", "Coral"); }, u"Aqua,Blue,Coral", "a", "a"},
        {"theme removed", [&] { std::filesystem::remove_all(skins.root() / "a"); }, u"Blue", "b",
         "b"},
        {"folder renamed",
         [&] { std::filesystem::rename(skins.root() / "a", skins.root() / "renamed"); },
         u"Aqua,Blue", "renamed", "a"},
        {"marker removed", [&] { std::filesystem::remove(skins.root() / "a/common/skin.ini"); },
         u"Blue", "b", "b"},
        {"description rewritten", [&] { skins.AddTheme("a", "Azure", "[Where]\r\nCommon=a2\r\n"); },
         u"Azure,Blue", "a", "a2"},
        // The folder is there at the scan, so only the marker's own version can tell.
        {"marker added to a folder that had none", [&] { AddTheme("0", "Amber"); },
         u"Amber,Aqua,Blue", "0", "0",
         [&] { std::filesystem::create_directories(skins.root() / "0/common"); }},
    };
    for (const Change& change : changes) {
        for (const auto& entry : std::filesystem::directory_iterator(skins.root()))
            std::filesystem::remove_all(entry.path());
        AddTheme("a", "Aqua");
        AddTheme("b", "Blue");
        change.beforeScan();
        // The wait stands between the last preparation and the forced scan, so that the scan meets
        // a settled folder and not one that has just changed.
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        api.LoadAllThemeAndPath(1);
        ASSERT_EQ(Text(api.GetAllThemesName(VK(","))), u"Aqua,Blue") << change.what;
        change.make();
        // Before any forced scan: a registration checks what the last scan read.
        ASSERT_EQ(api.InitializeLibrary(VK("early")), 1);
        EXPECT_EQ(U16ToUtf8(Text(
                      api.GetSkinsOption(VK("early"), VK("Where"), VK("Common"), VK("none"), 1))),
                  change.firstCommonSays)
            << change.what << ": a module registered before the next scan";
        // Unregistered so that the next round gets a new context; a module still registered would
        // keep the catalogue it has.
        api.UnitializeLibrary(VK("early"));
        api.LoadAllThemeAndPath(1);
        EXPECT_EQ(Text(api.GetAllThemesName(VK(","))), change.names) << change.what;
        EXPECT_EQ(Text(api.GetThemePathByIndex(0)), skins.LibraryPath(change.firstFolder))
            << change.what;
        ASSERT_EQ(api.InitializeLibrary(VK("other")), 1);
        EXPECT_EQ(U16ToUtf8(Text(
                      api.GetSkinsOption(VK("other"), VK("Where"), VK("Common"), VK("none"), 1))),
                  change.firstCommonSays)
            << change.what << ": a module registered afterwards";
        api.UnitializeLibrary(VK("other"));
    }
}

// tar, cp -a and rsync -t set a folder's last write back to the one they copy: a theme added so
// must still be found, by a scan that asks whether the folder changed and by a forced one.
TEST_F(ThemeTest, ThemeAddedUnderALastWriteSetBackIsListed) {
    AddTheme("a", "Aqua");
    // Long enough for the folder to settle, so that the listing is kept and asked about.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    api.LoadAllThemeAndPath(1);
    ASSERT_EQ(Text(api.GetAllThemesName(VK(","))), u"Aqua");
    const FolderWriteTime written(skins.root());
    AddTheme("b", "Blue");
    written.SetBack();
    // Without this check, a write time that was not restored exactly could give the new theme
    // away, and the test would pass for the wrong reason.
    ASSERT_TRUE(FolderWriteTime(skins.root()) == written);
    // Makes the outcome visible: if the registration finds b, main loads it; if not, the unknown
    // name falls back to the first theme, a.
    ASSERT_EQ(api.SetThemeName(VK("Blue")), 1);
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(ThemeOfMain(), u"b") << "a module's first scan sees the folder's change time move";
    api.UnitializeLibrary(VK("main"));
    api.LoadAllThemeAndPath(1);
    EXPECT_EQ(Text(api.GetAllThemesName(VK(","))), u"Aqua,Blue");
}

TEST_F(ThemeTest, RegisteredModuleKeepsItsOwnCatalogue) {
    AddTheme("b", "Blue");
    ASSERT_EQ(api.SetThemeName(VK("Blue")), 1);
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(ThemeOfMain(), u"b");
    AddTheme("z", "Blue");  // listed last, so it takes the name in a new scan
    api.LoadAllThemeAndPath(1);
    // The catalogue behind the exports now has z under this name, but main's context does not.
    // InitializeSkins loads again from the catalogue scanned at registration and so still gets b.
    EXPECT_EQ(Text(api.GetThemePath(VK("Blue"))), skins.LibraryPath("z", true));
    EXPECT_EQ(api.InitializeSkins(VK("main")), 1);
    EXPECT_EQ(ThemeOfMain(), u"b");
    api.UnitializeLibrary(VK("main"));
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(ThemeOfMain(), u"z") << "a new context scans anew";
    api.UnitializeLibrary(VK("main"));
}

TEST_F(ThemeTest, StoredNameRoundTrip) {
    EXPECT_EQ(Text(api.GetThemeName()), u"Default");
    EXPECT_FALSE(store.HasSettingsKey()) << "reading never creates the key";
    // An empty name is refused before the key is created. Further down the same refusal, for null
    // too, leaves the stored "Ocean" in place.
    EXPECT_EQ(api.SetThemeName(VK("")), 0);
    EXPECT_FALSE(store.HasSettingsKey());
    EXPECT_EQ(api.SetThemeName(VK("Ocean")), 1);
    const auto [type, bytes] = store.Theme();
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(bytes, Utf16Bytes(u"Ocean", true));
    EXPECT_EQ(Text(api.GetThemeName()), u"Ocean");
    EXPECT_EQ(api.SetThemeName(VK("")), 0);
    EXPECT_EQ(api.SetThemeName(nullptr), 0);
    EXPECT_EQ(Text(api.GetThemeName()), u"Ocean");
    EXPECT_EQ(api.SetThemeName(VK(" Spaced ")), 1);
    EXPECT_EQ(Text(api.GetThemeName()), u" Spaced ");
}

TEST_F(ThemeTest, LongestNameThatReadsBackWhole) {
    // With its NUL this makes 1024 units, or 2048 bytes. A longer name is refused and not cut, so
    // no shortened name replaces the stored one.
    const std::u16string longest(1023, u'n');
    EXPECT_EQ(api.SetThemeName(Arg(longest)), 1);
    EXPECT_EQ(Text(api.GetThemeName()), longest);
    // 1024 units and more could not be read back whole: refused, the stored name stays.
    for (const std::size_t length : {1024u, 1025u, 100000u})
        EXPECT_EQ(api.SetThemeName(Arg(std::u16string(length, u'x'))), 0) << length;
    EXPECT_EQ(Text(api.GetThemeName()), longest);
}

TEST_F(ThemeTest, StoredValuesOfOtherShapes) {
    store.SetTheme(1, Utf16Bytes(u"", true));
    EXPECT_EQ(Text(api.GetThemeName()), u"Default") << "empty value";
    // The length 7 is passed because the literal has a NUL inside and would otherwise end at
    // "Bin". The data has no NUL at its end.
    store.SetTheme(3, Utf16Bytes(std::u16string(u"Bin\0ary", 7), false));
    EXPECT_EQ(Text(api.GetThemeName()), u"Bin") << "other types read as text up to a NUL";
    store.SetTheme(1, Utf16Bytes(u"NoNul", false));
    EXPECT_EQ(Text(api.GetThemeName()), u"NoNul");
    // 1501 units with the NUL, or 3002 bytes. The answer is the default name, not the first part
    // of the long one.
    store.SetTheme(1, Utf16Bytes(std::u16string(1500, u'w'), true));
    EXPECT_EQ(Text(api.GetThemeName()), u"Default") << "more than a read offers";
}

TEST_F(ThemeTest, ModulesFollowTheSelectionAtTheirNextLoad) {
    AddTheme("b", "Blue");
    AddTheme("o", "Ocean");
    // The stored name takes effect when skins are loaded, here at the first registration and at
    // InitializeSkins. Storing a name or registering a second time leaves the loaded skin alone.
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(ThemeOfMain(), u"b") << "no \"Default\" theme: the first one";
    ASSERT_EQ(api.SetThemeName(VK("Ocean")), 1);
    EXPECT_EQ(ThemeOfMain(), u"b") << "kept until the next InitializeSkins";
    EXPECT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(ThemeOfMain(), u"b") << "registering again reloads nothing";
    EXPECT_EQ(api.InitializeSkins(VK("main")), 1);
    EXPECT_EQ(ThemeOfMain(), u"o");
    // Neither name is in the catalogue, the second because its leading blank counts. Each load
    // falls back to Blue, while the stored name stays as it was set.
    for (const vk_char* name : {VK("Nothing like it"), VK(" Ocean")}) {
        ASSERT_EQ(api.SetThemeName(name), 1);
        EXPECT_EQ(api.InitializeSkins(VK("main")), 1);
        EXPECT_EQ(ThemeOfMain(), u"b");
        EXPECT_EQ(Text(api.GetThemeName()), Text(name));
    }
    api.UnitializeLibrary(VK("main"));
}

}  // namespace
}  // namespace veneerkit::test
