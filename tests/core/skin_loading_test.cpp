// How the two skin files of a theme fill a module's maps, and what a failed load leaves.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "skins_tree.h"
#include "text.h"
#include "veneerkit_api.h"

namespace veneerkit::test {
namespace {

class SkinLoadingTest : public ::testing::Test {
protected:
    std::u16string Option(const vk_char* section, const vk_char* key, int useCommon) {
        return Text(api.GetSkinsOption(VK("main"), section, key, VK("def"), useCommon));
    }

    SkinsTree skins;
    VeneerkitApi api;
};

TEST_F(SkinLoadingTest, WhichValueARepeatedKeyGives) {
    skins.AddTheme("Blue", "Blue",
                   "[Colors]\r\nText=Red\r\n[Fonts]\r\nTEXT=Arial\r\n"
                   "[Sizes]\r\nWidth=10\r\nWIDTH=20\r\n"
                   "[Twice]\r\nk=first\r\n[TWICE]\r\nk=second\r\nonly=later\r\n"
                   "[Empty]\r\nk=from-empty-first\r\n[EMPTY]\r\n"
                   "[Words]\r\nCaption=Hello World\r\n");
    // A BOM, so that both builds read the non-ASCII names alike.
    skins.Write("Blue/main/skin.ini", "\xEF\xBB\xBF[Colors]\r\nText=Blue\r\n[Ünï]\r\nÄ=upper\r\n");
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    struct Case {
        const vk_char* section;
        const vk_char* key;
        int useCommon;
        std::u16string expected;
    };
    const Case cases[] = {
        {VK("colors"), VK("text"), 1, u"Blue"},  // the module file answers first
        {VK("Fonts"), VK("Text"), 1, u"Arial"},
        {nullptr, VK("text"), 1, u"Red"},      // the first section's value, by key alone
        {VK("Sizes"), VK("width"), 1, u"20"},  // the later value within one section
        {nullptr, VK("WIDTH"), 1, u"10"},
        // Sections differing only in case: the reader delivers the first one's lines for both
        // names, so the later name's entries replace them with the same lines.
        {VK("twice"), VK("k"), 1, u"first"},
        {VK("twice"), VK("only"), 1, u"def"},
        {VK("Empty"), VK("k"), 1, u"from-empty-first"},
        {VK("Words"), VK("caption"), 1, u"Hello World"},
        // Only "A" to "Z" are lower-cased, so other capitals must be spelled as written.
        {VK("Ünï"), VK("Ä"), 0, u"upper"},
        {VK("Ünï"), VK("ä"), 0, u"def"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(U16ToUtf8(Text(c.section)) + "/" + U16ToUtf8(Text(c.key)));
        EXPECT_EQ(Option(c.section, c.key, c.useCommon), c.expected);
    }
    api.UnitializeLibrary(VK("main"));
}

// A reload of a changed file leaves exactly the new file's keys and values, whatever the earlier
// load left behind.
TEST_F(SkinLoadingTest, ReloadOfAChangedFileHoldsOnlyTheNewContent) {
    skins.AddTheme("Blue", "Blue", "[Shared]\r\nk=1\r\n");
    skins.Write("Blue/main/skin.ini",
                "[Same]\r\na=1\r\nb=2\r\n[Shrinks]\r\na=1\r\nb=2\r\nc=3\r\n[Grows]\r\na=1\r\n"
                "[Goes]\r\na=1\r\n[Repeats]\r\na=1\r\nb=2\r\n");
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    skins.Write("Blue/main/skin.ini",
                "[Same]\r\na=1\r\nb=2\r\n[Shrinks]\r\nb=two\r\n[Grows]\r\na=one\r\nz=26\r\n"
                "[Repeats]\r\na=x\r\nA=y\r\na=z\r\n[New]\r\nn=1\r\n");
    ASSERT_EQ(api.InitializeSkins(VK("main")), 1);
    const auto keys = [&](const vk_char* section) {
        return Text(api.GetAllKeyArrBySection(VK("main"), section, VK(","), VK("none")));
    };
    EXPECT_EQ(keys(VK("Same")), u"a,b");
    EXPECT_EQ(keys(VK("Shrinks")), u"b");
    EXPECT_EQ(Option(VK("Shrinks"), VK("b"), 0), u"two");
    EXPECT_EQ(keys(VK("Grows")), u"a,z");
    EXPECT_EQ(Option(VK("Grows"), VK("a"), 0), u"one");
    EXPECT_EQ(keys(VK("Goes")), u"none");
    EXPECT_EQ(keys(VK("Repeats")), u"a");
    EXPECT_EQ(Option(VK("Repeats"), VK("a"), 0), u"z");
    EXPECT_EQ(keys(VK("New")), u"n");
    api.UnitializeLibrary(VK("main"));
}

// A reload of files that are unchanged and settled keeps the tables it built from them; the next
// change to either file, or a switch of theme, shows whole.
TEST_F(SkinLoadingTest, SettledReloadKeepsItsTablesUntilAFileChanges) {
    skins.AddTheme("Blue", "Blue", "[Shared]\r\nk=blue\r\n");
    skins.AddTheme("Red", "Red", "[Shared]\r\nk=red1\r\n");
    skins.Write("Blue/main/skin.ini", "[Own]\r\nv=1\r\n");
    skins.Write("Red/main/skin.ini", "[Own]\r\nv=3\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    ASSERT_EQ(api.InitializeSkins(VK("main")), 1);
    EXPECT_EQ(Option(VK("Own"), VK("v"), 0), u"1");
    EXPECT_EQ(Option(VK("Shared"), VK("k"), 1), u"blue");
    skins.Write("Blue/main/skin.ini", "[Own]\r\nv=2\r\n");
    ASSERT_EQ(api.InitializeSkins(VK("main")), 1);
    EXPECT_EQ(Option(VK("Own"), VK("v"), 0), u"2");
    EXPECT_EQ(Option(VK("Shared"), VK("k"), 1), u"blue");
    ASSERT_EQ(api.SetThemeName(VK("Red")), 1);
    ASSERT_EQ(api.InitializeSkins(VK("main")), 1);
    EXPECT_EQ(Option(VK("Own"), VK("v"), 0), u"3");
    EXPECT_EQ(Option(VK("Shared"), VK("k"), 1), u"red1");
    api.UnitializeLibrary(VK("main"));
}

// A module file of many sections, each naming the version it belongs to; every version is as long
// as every other, so that only the content tells them apart.
std::string VersionedSkin(int version) {
    const std::string tag = std::to_string(100000 + version);
    std::string body;
    for (int section = 0; section < 40; ++section) {
        body += "[s" + std::to_string(section) + "]\r\nv=" + tag + "\r\n";
        body += "padding=" + std::string(100, 'x') + "\r\n";
    }
    return body;
}

// A file replaced while loads run gives each load the sections of one version: replaced by a
// rename over it, and rewritten in place.
TEST_F(SkinLoadingTest, AFileReplacedDuringLoadsGivesEachLoadOneVersion) {
    skins.AddTheme("Blue", "Blue", "[Common]\r\nk=v\r\n");
    const std::filesystem::path file = skins.root() / "Blue" / "main" / "skin.ini";
    skins.Write("Blue/main/skin.ini", VersionedSkin(0));
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);

    std::atomic<bool> done{false};
    std::thread writer([&] {
        const std::filesystem::path staged = file.string() + ".new";
        for (int version = 1; !done; ++version) {
            const bool inPlace = version % 2 == 0;
            std::ofstream out(inPlace ? file : staged, std::ios::binary | std::ios::trunc);
            out << VersionedSkin(version);
            out.close();
            std::error_code ignored;  // a rename may meet the file open for reading
            if (!inPlace) std::filesystem::rename(staged, file, ignored);
        }
    });
    std::set<std::u16string> versionsSeen;
    int mixedLoad = -1;
    for (int load = 0; load < 1000 && mixedLoad < 0; ++load) {
        // A load that catches the file emptied by a rewrite lists no section and keeps its maps.
        api.InitializeSkins(VK("main"));
        std::set<std::u16string> versions;
        for (int section = 0; section < 40; ++section) {
            const std::string name = "s" + std::to_string(section);
            versions.insert(
                Text(api.GetSkinsOption(VK("main"), Arg(Utf8ToU16(name)), VK("v"), VK("none"), 0)));
        }
        // A rewrite in place caught midway can leave a load the first sections of the new version
        // only; no load may mix two versions.
        versions.erase(u"none");
        if (versions.size() != 1) mixedLoad = load;
        versionsSeen.insert(versions.begin(), versions.end());
    }
    done = true;
    writer.join();
    EXPECT_EQ(mixedLoad, -1) << "a load mixed versions";
    EXPECT_GT(versionsSeen.size(), 1u);
    api.UnitializeLibrary(VK("main"));
}

TEST_F(SkinLoadingTest, FailedAndPartialLoadsKeepEarlierMaps) {
    skins.AddTheme("a", "Aqua", "[C]\r\nfrom=aqua-common\r\n");
    skins.Write("a/main/skin.ini", "[M]\r\nfrom=aqua-module\r\n");
    skins.Write("b/common/skin.ini", "[Skin]\r\nDescription=Blue\r\n[C]\r\nfrom=blue-common\r\n");
    skins.Write("b/main/skin.ini", "[M]\r\nfrom=blue-module\r\n");
    skins.Write("b/main/here.png", "x");
    ASSERT_EQ(api.SetThemeName(VK("Aqua")), 1);
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(Option(VK("M"), VK("from"), 0), u"aqua-module");

    // Common file present, module file gone: the common maps are new, the module map stays.
    std::filesystem::remove(skins.root() / "a/main/skin.ini");
    skins.Write("a/common/skin.ini", "[Skin]\r\nDescription=Aqua\r\n[C]\r\nfrom=aqua-common-2\r\n");
    EXPECT_EQ(api.InitializeSkins(VK("main")), 0);
    EXPECT_EQ(Option(VK("C"), VK("from"), 1), u"aqua-common-2");
    EXPECT_EQ(Option(VK("M"), VK("from"), 0), u"aqua-module");

    // Blue's common file lists no section: nothing is replaced, the module file is not read,
    // yet files resolve in the newly selected theme.
    ASSERT_EQ(api.SetThemeName(VK("Blue")), 1);
    skins.Write("b/common/skin.ini", "; no sections at all\r\n");
    EXPECT_EQ(api.InitializeSkins(VK("main")), 0);
    EXPECT_EQ(Option(VK("C"), VK("from"), 1), u"aqua-common-2");
    EXPECT_EQ(Option(VK("M"), VK("from"), 0), u"aqua-module");
    api.UnitializeLibrary(VK("main"));
}

TEST_F(SkinLoadingTest, FilesResolveInTheThemeOfTheLastLoad) {
    skins.AddTheme("a", "Aqua", "[C]\r\nicon=icon.png\r\n");
    skins.Write("a/main/skin.ini", "[M]\r\nicon=icon.png\r\n");
    skins.Write("b/common/skin.ini", "[Skin]\r\nDescription=Blue\r\n");
    skins.Write("b/main/icon.png", "x");
    skins.Write("a/main/icon.png", "x");
    ASSERT_EQ(api.SetThemeName(VK("Aqua")), 1);
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(Text(api.GetSkinsFile(VK("main"), VK("M"), VK("icon"), VK("def"), 0)),
              skins.LibraryPath("a/main/icon.png"));
    ASSERT_EQ(api.SetThemeName(VK("Blue")), 1);
    EXPECT_EQ(Text(api.GetSkinsFile(VK("main"), VK("M"), VK("icon"), VK("def"), 0)),
              skins.LibraryPath("a/main/icon.png"))
        << "the store's new name counts only from the next load";
    // Blue's common file has only [Skin] with one entry, so it loads; its module file is missing.
    EXPECT_EQ(api.InitializeSkins(VK("main")), 0);
    EXPECT_EQ(Text(api.GetSkinsFile(VK("main"), VK("M"), VK("icon"), VK("def"), 0)),
              skins.LibraryPath("b/main/icon.png"))
        << "the module map is Aqua's, the folder Blue's";
    api.UnitializeLibrary(VK("main"));
}

}  // namespace
}  // namespace veneerkit::test
