// Eight threads calling every export at once, each on a module of its own, while themes are
// switched and skin files rewritten: no crash, and every answer one that some order of the same
// calls made one at a time would give. Run under ThreadSanitizer by the tsan preset.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <vector>

#include "skins_tree.h"
#include "temp_folder.h"
#include "text.h"
#include "veneerkit_api.h"

namespace veneerkit::test {
namespace {

constexpr int kThreads = 8;
constexpr int kRounds = 60;
const char* const kThemes[] = {"Blue", "Red"};

// What every file of a theme says: the theme's name, so that a module can tell which theme each
// of its two files came from, and a generation written twice, so that a torn file would show.
std::string ModuleSkin(const std::string& theme, int generation) {
    const std::string number = std::to_string(generation);
    return "[M]\r\ntheme=" + theme + "\r\nfirst=" + number + "\r\nsecond=" + number +
           "\r\nimage=picture.png\r\nLeft=1\r\nTop=2\r\nWidth=3\r\nHeight=4\r\n";
}
std::string CommonBody(const std::string& theme) {
    return "[C]\r\ntheme=" + theme + "\r\ncolor=" + (theme == "Blue" ? "0000FF" : "FF0000") +
           "\r\n";
}
std::string ModuleName(int thread) {
    return "module" + std::to_string(thread);
}

// The host's side of the contract: a process-wide text stays valid only until the next call that
// refills its slot, from whatever thread; so a host that reads one from several threads holds
// its own lock while it does, and a forced reload waits for the readers of the theme list.
struct HostLocks {
    std::mutex themeName;
    std::mutex themeList;
    std::mutex themePath;
    std::shared_mutex catalogue;
};

class ThreadStressTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* theme : kThemes) {
            skins.AddTheme(theme, theme, CommonBody(theme));
            for (int thread = 0; thread < kThreads; ++thread) {
                skins.Write(std::string(theme) + "/" + ModuleName(thread) + "/skin.ini",
                            ModuleSkin(theme, 0));
                skins.Write(std::string(theme) + "/" + ModuleName(thread) + "/picture.png", "png");
            }
        }
    }

    // Replaces a file whole, as an editor saving a theme does; a replacement the library's open
    // file refuses (Windows) is left for the next round.
    void Rewrite(const std::string& relative, const std::string& bytes, int thread) {
        const std::filesystem::path target = skins.root() / relative;
        const std::filesystem::path fresh = target.string() + ".new" + std::to_string(thread);
        WriteFile(fresh, bytes);
        std::error_code ignored;
        std::filesystem::rename(fresh, target, ignored);
        std::filesystem::remove(fresh, ignored);
    }

    void CheckModule(const vk_char* module, int thread) {
        const std::u16string first =
            Text(api.GetSkinsOption(module, VK("M"), VK("first"), nullptr, 0));
        const std::u16string second =
            Text(api.GetSkinsOption(module, VK("M"), VK("second"), nullptr, 0));
        EXPECT_EQ(first, second) << "a file read half rewritten";
        EXPECT_EQ(api.GetSkinsToInt(module, VK("M"), VK("first"), -1, 0),
                  std::stoi(U16ToUtf8(first)));
        EXPECT_EQ(Text(api.GetAllKeyArrBySection(module, VK("M"), VK(","), nullptr)),
                  u"first,height,image,left,second,theme,top,width");
        int left = 0, top = 0, width = 0, height = 0;
        api.GetControlPos(module, VK("M"), &left, &top, &width, &height, 0);
        EXPECT_EQ((std::vector<int>{left, top, width, height}), (std::vector<int>{1, 2, 3, 4}));

        const std::u16string own =
            Text(api.GetSkinsOption(module, VK("M"), VK("theme"), nullptr, 0));
        const std::u16string common =
            Text(api.GetSkinsOption(module, VK("C"), VK("theme"), nullptr, 1));
        EXPECT_TRUE(own == u"Blue" || own == u"Red") << U16ToUtf8(own);
        EXPECT_EQ(own, common) << "the module's two files from two themes";
        EXPECT_EQ(api.GetSkinsColor(module, VK("C"), VK("color"), -1, 1),
                  common == u"Blue" ? 0xFF0000 : 0x0000FF);
        const std::u16string file =
            Text(api.GetSkinsFile(module, VK("M"), VK("image"), VK("none"), 0));
        EXPECT_EQ(file,
                  skins.LibraryPath(U16ToUtf8(own) + "/" + ModuleName(thread) + "/picture.png"));
    }

    void CheckThemes() {
        EXPECT_EQ(api.GetAllThemesCount(), 2u);
        EXPECT_EQ(api.ThemeExists(VK("Red")), 1);
        EXPECT_EQ(api.ThemeExists(VK("Green")), 0);
        {
            const std::lock_guard<std::mutex> hold(locks.themeName);
            const std::u16string name = Text(api.GetThemeName());
            EXPECT_TRUE(name == u"Blue" || name == u"Red" || name == u"Default") << U16ToUtf8(name);
        }
        {
            const std::lock_guard<std::mutex> hold(locks.themeList);
            EXPECT_EQ(Text(api.GetAllThemesName(VK("|"))), u"Blue|Red");
        }
        {
            const std::lock_guard<std::mutex> hold(locks.themePath);
            EXPECT_EQ(Text(api.GetThemePath(VK("Red"))), skins.LibraryPath("Red", true));
        }
        {
            const std::shared_lock<std::shared_mutex> hold(locks.catalogue);
            api.LoadAllThemeAndPath(0);
            EXPECT_EQ(Text(api.GetThemeNameByIndex(1)), u"Red");
            EXPECT_EQ(Text(api.GetThemePathByIndex(0)), skins.LibraryPath("Blue"));
        }
    }

    void Run(int thread) {
        const std::u16string name = Utf8ToU16(ModuleName(thread));
        const vk_char* const module = Arg(name);
        for (int round = 0; round < kRounds; ++round) {
            const std::string theme = kThemes[(round + thread) % 2];
            if (round % 4 == thread % 4) {
                EXPECT_EQ(api.SetThemeName(Arg(Utf8ToU16(theme))), 1);
            }
            if (round % 8 == thread) {
                const std::unique_lock<std::shared_mutex> hold(locks.catalogue);
                api.LoadAllThemeAndPath(1);
            }
            Rewrite(theme + "/" + ModuleName(thread) + "/skin.ini", ModuleSkin(theme, round),
                    thread);
            if (round % 5 == 0)
                Rewrite(theme + "/common/skin.ini",
                        "[Skin]\r\nDescription=" + theme + "\r\n" + CommonBody(theme), thread);

            if (round % 10 == 0) {
                EXPECT_EQ(api.UnitializeLibrary(module), round == 0 ? 0 : 1);
                EXPECT_EQ(api.InitializeLibrary(module), 1);
            }
            // A file that could not be read this time keeps the module's earlier skins, which need
            // not come from one theme.
            if (api.InitializeSkins(module) == 1) CheckModule(module, thread);
            CheckThemes();
            EXPECT_EQ(api.CStringToColor(VK("rgb(1,2,3)")), 0x030201);
            EXPECT_EQ(api.CStringHexToDec(VK("#0A0B0C")), 0x0C0B0A);
            EXPECT_EQ(api.CStringRGBToDec(VK("4,5,6")), 0x060504);
            EXPECT_EQ(api.BlendColorTrans(0xFFFFFF, 0, 255), 0xFEFEFE);
        }
        EXPECT_EQ(api.UnitializeLibrary(module), 1);
    }

    SkinsTree skins;
    VeneerkitApi api;
    HostLocks locks;
};

TEST_F(ThreadStressTest, EveryExportFromEightThreadsAtOnce) {
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread)
        threads.emplace_back([this, thread] { Run(thread); });
    for (std::thread& thread : threads) thread.join();
}

}  // namespace
}  // namespace veneerkit::test
