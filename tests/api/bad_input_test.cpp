// What hosts and skin authors get wrong, through the exports: null and odd texts, names of every
// length, broken skin files and skins folders. Each must end in the documented fallback.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "skins_tree.h"
#include "temp_folder.h"
#include "text.h"
#include "veneerkit_api.h"

#if !defined(_WIN32)
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
// GCC defines the macro tested above; Clang answers through __has_feature, which sits in a nested
// #if because a preprocessor without it could not parse the call.
#define VENEERKIT_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VENEERKIT_TEST_SANITIZED 1
#endif
#endif

namespace veneerkit::test {
namespace {

// The theme every case starts from: a common file and the module "main"'s own.
constexpr std::string_view kCommonBody =
    "[Button]\r\nCaption=OK\r\nColor=#102030\r\n[Dialog]\r\nTitle=Hello\r\n";
// Shares [Button] with the common file but none of its keys, so the value shows which file
// answered: Width=80 comes from here, Caption=OK from the common file.
constexpr std::string_view kModuleSkin = "[Button]\r\nWidth=80\r\nLeft=5\r\n";

// Puts the theme Ocean on disk before a case runs. Registering "main" is left to the case, so it
// can change files before the first load.
class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        skins.AddTheme("Ocean", "Ocean", kCommonBody);
        skins.Write("Ocean/main/skin.ini", kModuleSkin);
    }
    void TearDown() override { api.UnitializeLibrary(VK("main")); }

    // Replaces the module's skin file and reloads it; the result of InitializeSkins.
    int LoadModuleSkin(std::string_view bytes) {
        skins.Write("Ocean/main/skin.ini", bytes);
        // NamesOfEveryLength comes here again with "main" still registered, and InitializeLibrary
        // has to answer 1 then too. The -1 keeps its failure apart from the 0 that InitializeSkins
        // gives for a file without sections.
        if (api.InitializeLibrary(VK("main")) != 1) return -1;
        return api.InitializeSkins(VK("main"));
    }

    SkinsTree skins;
    VeneerkitApi api;
};

// One call and the answer it must give, as text, so that exports returning numbers and texts fit
// one table.
struct NullCase {
    const char* what;
    std::function<std::u16string(const VeneerkitApi&)> call;
    std::u16string expected;
};

// Writes an integer answer in decimal for the table. Color=#102030 is expected as 0x302010, red in
// the low byte, which reads "3153936".
std::u16string Number(int value) {
    return Utf8ToU16(std::to_string(value));
}

// Every pointer argument of every export left null in turn, with a module that has values.
TEST_F(BadInputTest, NullInEachPointerArgumentGivesTheFallback) {
    // The cases run in table order on this one registration. The null calls at the top must
    // therefore leave "main" as it was, since later cases read Width=80 from it.
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    const std::u16string themeFolder = skins.LibraryPath("Ocean", true);
    const std::vector<NullCase> cases = {
        {"InitializeLibrary(null)", [](auto& a) { return Number(a.InitializeLibrary(nullptr)); },
         u"0"},
        {"InitializeSkins(null)", [](auto& a) { return Number(a.InitializeSkins(nullptr)); }, u"0"},
        {"UnitializeLibrary(null)", [](auto& a) { return Number(a.UnitializeLibrary(nullptr)); },
         u"0"},
        {"GetSkinsOption null section finds the key alone",
         [](auto& a) {
             // Caption is only in the common file, and the last argument 1 lets that file answer.
             // The later GetSkinsToInt case with 0 gets its default although the module's own file
             // has Width: without a section, that file's keys are not found.
             return Text(a.GetSkinsOption(VK("main"), nullptr, VK("Caption"), VK("d"), 1));
         },
         u"OK"},
        {"GetSkinsOption null key",
         [](auto& a) {
             return Text(a.GetSkinsOption(VK("main"), VK("Button"), nullptr, VK("d"), 1));
         },
         u"d"},
        {"GetSkinsOption null default, value found",
         [](auto& a) {
             return Text(a.GetSkinsOption(VK("main"), VK("Button"), VK("Width"), nullptr, 0));
         },
         u"80"},
        {"GetSkinsOption null default, nothing found",
         [](auto& a) {
             return Text(a.GetSkinsOption(VK("main"), VK("Button"), VK("None"), nullptr, 1));
         },
         u""},
        {"GetSkinsOption all null but the module",
         [](auto& a) { return Text(a.GetSkinsOption(VK("main"), nullptr, nullptr, nullptr, 1)); },
         u""},
        {"GetAllKeyArrBySection null section",
         [](auto& a) {
             return Text(a.GetAllKeyArrBySection(VK("main"), nullptr, VK(","), VK("d")));
         },
         u"d"},
        {"GetAllKeyArrBySection null separator",
         [](auto& a) {
             // The file has Width before Left. The names come back in lower case and sorted, and a
             // null separator puts nothing between them.
             return Text(a.GetAllKeyArrBySection(VK("main"), VK("Button"), nullptr, VK("d")));
         },
         u"leftwidth"},
        {"GetAllKeyArrBySection null default",
         [](auto& a) {
             return Text(a.GetAllKeyArrBySection(VK("main"), VK("None"), VK(","), nullptr));
         },
         u""},
        {"GetSkinsFile null section",
         [](auto& a) {
             // GetSkinsOption finds Caption by the key alone; GetSkinsFile does not, and gives the
             // default.
             return Text(a.GetSkinsFile(VK("main"), nullptr, VK("Caption"), VK("d"), 1));
         },
         u"d"},
        {"GetSkinsFile null key",
         [](auto& a) {
             return Text(a.GetSkinsFile(VK("main"), VK("Button"), nullptr, nullptr, 1));
         },
         u""},
        {"GetSkinsColor null section and key",
         [](auto& a) { return Number(a.GetSkinsColor(VK("main"), nullptr, nullptr, 7, 1)); }, u"7"},
        {"GetSkinsColor null section finds the key alone",
         [](auto& a) { return Number(a.GetSkinsColor(VK("main"), nullptr, VK("Color"), 7, 1)); },
         Number(0x302010)},
        {"GetSkinsToInt null key",
         [](auto& a) { return Number(a.GetSkinsToInt(VK("main"), VK("Button"), nullptr, 5, 1)); },
         u"5"},
        {"GetSkinsToInt null section, module only",
         [](auto& a) { return Number(a.GetSkinsToInt(VK("main"), nullptr, VK("Width"), 5, 0)); },
         u"5"},
        {"CStringToColor(null)", [](auto& a) { return Number(a.CStringToColor(nullptr)); }, u"0"},
        {"CStringHexToDec(null)", [](auto& a) { return Number(a.CStringHexToDec(nullptr)); }, u"0"},
        {"CStringRGBToDec(null)", [](auto& a) { return Number(a.CStringRGBToDec(nullptr)); }, u"0"},
        {"SetThemeName(null)", [](auto& a) { return Number(a.SetThemeName(nullptr)); }, u"0"},
        {"GetThemeName after SetThemeName(null)", [](auto& a) { return Text(a.GetThemeName()); },
         u"Default"},
        {"GetAllThemesName(null)", [](auto& a) { return Text(a.GetAllThemesName(nullptr)); },
         u"Ocean"},
        {"GetThemePath(null) is the first theme's",
         [](auto& a) { return Text(a.GetThemePath(nullptr)); }, themeFolder},
        {"ThemeExists(null)", [](auto& a) { return Number(a.ThemeExists(nullptr)); }, u"0"},
    };
    // The order matters for the theme name: GetThemeName runs after SetThemeName(null) to show
    // that the refused name was not stored.
    for (const NullCase& c : cases) EXPECT_EQ(c.call(api), c.expected) << c.what;
}

// The library skips the integers a host leaves out and writes the others.
TEST_F(BadInputTest, ControlPosWritesOnlyTheIntegersGiven) {
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    // All 16 combinations, bit i standing for integer i. Mask 5 is binary 0101: the first and
    // third pointers are given, so values ends as 5, -1, 80, -1.
    for (int mask = 0; mask < 16; ++mask) {
        // -1 is none of the expected answers, so an integer still holding it was not written.
        int values[4] = {-1, -1, -1, -1};
        auto pointer = [&](int i) { return (mask & (1 << i)) != 0 ? &values[i] : nullptr; };
        api.GetControlPos(VK("main"), VK("Button"), pointer(0), pointer(1), pointer(2), pointer(3),
                          0);
        // The file gives Left=5 and Width=80; the other two have no key in it and come back as 0.
        const int expected[4] = {5, 0, 80, 0};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(values[i], (mask & (1 << i)) != 0 ? expected[i] : -1)
                << "mask " << mask << " integer " << i;
    }
    int left = -1;
    api.GetControlPos(VK("main"), nullptr, &left, nullptr, nullptr, nullptr, 1);
    // The 0 replaces the -1, so the integer is written even when nothing is found.
    EXPECT_EQ(left, 0) << "null section";
    api.GetControlPos(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 1);
}

// Names of 1, 1023, 1024 and 100 000 units as module names, sections and keys; each must be
// found whole, since the profile reads have no line limit.
TEST_F(BadInputTest, NamesOfEveryLength) {
    for (const std::size_t length :
         {std::size_t{1}, std::size_t{1023}, std::size_t{1024}, std::size_t{100000}}) {
        SCOPED_TRACE(length);
        const std::u16string section(length, u's');
        const std::u16string key(length, u'k');
        ASSERT_EQ(LoadModuleSkin("[" + std::string(length, 's') + "]\r\n" +
                                 std::string(length, 'k') + "=found\r\n"),
                  1);
        EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), Arg(section), Arg(key), VK("d"), 0)),
                  u"found");
        // As long as the key and different in the last unit alone, so a comparison that stopped
        // early would find it. For length 1 it is just "x".
        const std::u16string otherKey = key.substr(1) + u'x';
        EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), Arg(section), Arg(otherKey), VK("d"), 0)),
                  u"d");
        EXPECT_EQ(Text(api.GetAllKeyArrBySection(VK("main"), Arg(section), VK(","), nullptr)), key);

        // A module of that name: no folder can be named so on most file systems, yet it registers,
        // answers from the common file, and after its removal (twice) gives the caller's defaults.
        const std::u16string module(length, u'm');
        // Held in a variable because the check below compares pointers, not text: for a module no
        // longer registered, the caller's own default comes back, not a copy.
        const vk_char* const fallback = VK("fallback");
        EXPECT_EQ(api.InitializeLibrary(Arg(module)), 1);
        EXPECT_EQ(Text(api.GetSkinsOption(Arg(module), VK("Button"), VK("Caption"), nullptr, 1)),
                  u"OK");
        EXPECT_EQ(api.InitializeSkins(Arg(module)), 0) << "no module skin file";
        EXPECT_EQ(api.UnitializeLibrary(Arg(module)), 1);
        for (int again = 0; again < 2; ++again) {
            EXPECT_EQ(api.UnitializeLibrary(Arg(module)), 0);
            EXPECT_EQ(api.GetSkinsOption(Arg(module), VK("Button"), VK("Caption"), fallback, 1),
                      fallback);
            EXPECT_EQ(api.GetSkinsToInt(Arg(module), VK("Button"), VK("Width"), -3, 1), -3);
            EXPECT_EQ(api.InitializeSkins(Arg(module)), 0);
        }
    }
}

// A name is stored only when a read (2048 bytes) gives it back whole, with its NUL.
TEST_F(BadInputTest, ThemeNamesOfEveryLength) {
    ASSERT_EQ(api.SetThemeName(VK("Ocean")), 1);
    for (const std::size_t length : {std::size_t{1}, std::size_t{1023}}) {
        const std::u16string name(length, u'n');
        // No theme of this name is installed; storing it does not depend on that. 1023 units and
        // the NUL make 1024 units, exactly the 2048 bytes of a read.
        EXPECT_EQ(api.SetThemeName(Arg(name)), 1) << length;
        EXPECT_EQ(Text(api.GetThemeName()), name) << length;
    }
    // A known name again, so that the checks below show the refused names leave it in place. 1024
    // units with the NUL would take 2050 bytes.
    ASSERT_EQ(api.SetThemeName(VK("Ocean")), 1);
    for (const std::size_t length : {std::size_t{1024}, std::size_t{100000}}) {
        const std::u16string name(length, u'n');
        EXPECT_EQ(api.SetThemeName(Arg(name)), 0) << length;
        EXPECT_EQ(Text(api.GetThemeName()), u"Ocean") << length;
        EXPECT_EQ(api.ThemeExists(Arg(name)), 0);
        EXPECT_EQ(Text(api.GetThemePath(Arg(name))), skins.LibraryPath("Ocean", true));
    }
    EXPECT_EQ(api.SetThemeName(VK("")), 0);
    EXPECT_EQ(Text(api.GetThemeName()), u"Ocean");
}

// Lone surrogates and units next to a NUL travel through unchanged or end the text, never more.
TEST_F(BadInputTest, LoneSurrogatesAndNulNeighbours) {
    const std::u16string highAlone = u"\xD800";
    const std::u16string lowFirst = std::u16string(1, u'\xDC00') + u"x";
    const std::u16string reversed = std::u16string(1, u'\xDFFF') + u'\xD800';
    // Written as UTF-16 because well-formed UTF-8 cannot hold a lone surrogate. The answer is 1
    // although the file has two sections: it is no count.
    ASSERT_EQ(LoadModuleSkin(Utf16LeFile(u"[" + highAlone + u"]\r\n" + lowFirst + u"=" + reversed +
                                         u"\r\n[Button]\r\nWidth=80\r\n")),
              1);
    EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), Arg(highAlone), Arg(lowFirst), VK("d"), 0)),
              reversed);
    EXPECT_EQ(Text(api.GetAllKeyArrBySection(VK("main"), Arg(highAlone), VK(","), nullptr)),
              lowFirst);
    // Fixes no colour value: the skin value must only be converted as the direct call converts it.
    EXPECT_EQ(api.GetSkinsColor(VK("main"), Arg(highAlone), Arg(lowFirst), 7, 0),
              api.CStringHexToDec(Arg(reversed)));
    for (const std::u16string& text : {highAlone, lowFirst, reversed}) {
        api.CStringToColor(Arg(text));
        EXPECT_EQ(api.CStringRGBToDec(Arg(text)), 0);
        EXPECT_EQ(api.SetThemeName(Arg(text)), 1);
        EXPECT_EQ(Text(api.GetThemeName()), text);
        EXPECT_EQ(api.InitializeLibrary(Arg(text)), 1);
        EXPECT_EQ(Text(api.GetSkinsOption(Arg(text), VK("Button"), VK("Caption"), nullptr, 1)),
                  u"OK");
        EXPECT_EQ(api.UnitializeLibrary(Arg(text)), 1);
    }

    // A C string ends at its NUL, so the units after it are never seen.
    const std::u16string sectionThenMore = std::u16string(u"Button\0Dialog", 13);
    // The length 13 keeps the NUL and "Dialog" inside the string object. The library sees
    // "Button", the section that has Width.
    EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), Arg(sectionThenMore), VK("Width"), nullptr, 0)),
              u"80");
    const std::u16string nulFirst = std::u16string(u"\0main", 5);
    EXPECT_EQ(api.InitializeLibrary(Arg(nulFirst)), 0) << "empty name";

    // In a file, a NUL ends the part of the line that holds it.
    constexpr char kNulLines[] =
        "[Button]\r\nWidth=8\0 0\r\nCap\0tion=x\r\n[Bu\0tton2]\r\nTop=3\r\n";
    // sizeof counts the array with its embedded NULs, and the 1 taken off is the closing one.
    // Width=8 loses what follows its NUL, Cap keeps the value after the "=", and the second
    // section reads as Bu.
    ASSERT_EQ(LoadModuleSkin(std::string(kNulLines, sizeof kNulLines - 1)), 1);
    EXPECT_EQ(api.GetSkinsToInt(VK("main"), VK("Button"), VK("Width"), -1, 0), 8);
    EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), VK("Button"), VK("Cap"), VK("d"), 0)), u"x");
    EXPECT_EQ(api.GetSkinsToInt(VK("main"), VK("Bu"), VK("Top"), -1, 0), 3);
}

struct BrokenFileCase {
    const char* what;
    std::function<std::string()> bytes;
    // A flag, 0 or 1, in spite of the name: 1 when at least one section header is complete.
    int sectionsListed;  // what InitializeSkins answers for it as the module's file
};

// Random bytes with no "[", so that no section header can arise by chance.
std::string Garbage(std::size_t size, unsigned seed) {
    // A case builds its bytes twice, for the module's file and for the common file, and a fixed
    // seed makes both the same. The standard fixes the output of mt19937, so a failure can be
    // repeated.
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random());
        // Also enough for the UTF-16 case: the unit for "[" needs this byte as its low half.
        if (byte == '[') byte = ']';
    }
    return bytes;
}

// Broken module files and broken common files: the module still answers with its defaults.
TEST_F(BadInputTest, BrokenSkinFilesGiveDefaults) {
    // The odd-byte file has a whole header [B] and then half of a line end, so its section still
    // counts. In the invalid UTF-8 file the brackets are intact, which is enough as well.
    const std::vector<BrokenFileCase> cases = {
        {"empty", [] { return std::string(); }, 0},
        {"one byte", [] { return std::string("["); }, 0},
        {"one NUL byte", [] { return std::string(1, '\0'); }, 0},
        {"a byte order mark alone", [] { return std::string("\xFF\xFE"); }, 0},
        {"UTF-16 with an odd last byte", [] { return std::string("\xFF\xFE[\0B\0]\0\n", 9); }, 1},
        {"binary garbage", [] { return Garbage(64 * 1024, 1); }, 0},
        {"binary garbage in UTF-16", [] { return "\xFF\xFE" + Garbage(64 * 1024, 2); }, 0},
        {"invalid UTF-8",
         [] { return std::string("[\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80]\r\n\xFF\xFE=\x80\r\n"); },
         1},
        {"a header never closed", [] { return "[" + std::string(70000, 'B'); }, 0},
        {"only line ends", [] { return std::string(50000, '\n'); }, 0},
    };
    for (const BrokenFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(LoadModuleSkin(c.bytes()), c.sectionsListed);
        EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), VK("Dialog"), VK("Title"), nullptr, 1)),
                  u"Hello");
        EXPECT_EQ(api.GetSkinsToInt(VK("main"), VK("Nothing"), VK("Width"), -9, 0), -9);
        ASSERT_EQ(api.UnitializeLibrary(VK("main")), 1);

        // The same bytes as the common file: no description, so no theme, and nothing loads.
        skins.Write("Ocean/common/skin.ini", c.bytes());
        // Reads do not rescan a catalogue that holds a theme, so the rewritten file needs a forced
        // reload to be noticed.
        api.LoadAllThemeAndPath(1);
        EXPECT_EQ(api.GetAllThemesCount(), 0u);
        EXPECT_EQ(Text(api.GetThemePath(VK("Ocean"))), u"");
        EXPECT_EQ(api.InitializeLibrary(VK("main")), 1);
        EXPECT_EQ(api.InitializeSkins(VK("main")), 0);
        EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), VK("Button"), VK("Width"), VK("d"), 1)),
                  u"d");
        EXPECT_EQ(api.UnitializeLibrary(VK("main")), 1);
        // The next pass needs the common file whole, for Title=Hello. No reload is asked for, as
        // an empty catalogue is scanned again by the next read.
        skins.AddTheme("Ocean", "Ocean", kCommonBody);
    }
}

#if !defined(_WIN32) && !defined(VENEERKIT_TEST_SANITIZED)
// Linux gives ru_maxrss in kilobytes. It is the highest value since the process began, so cases
// run earlier in the same process count towards it.
long PeakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}
#endif

// A 100 MB module file of ordinary lines loads whole, and memory stays in proportion to it.
TEST_F(BadInputTest, HundredMegabyteSkinFileLoadsInProportion) {
#if defined(_WIN32)
    GTEST_SKIP() << "too slow under Wine's profile functions";
#elif defined(VENEERKIT_TEST_SANITIZED)
    GTEST_SKIP() << "the sanitizer's own memory makes the measure meaningless";
#else
    constexpr std::size_t kFileSize = 100u * 1024 * 1024;
    // One header and 999 keys: line n goes to Section n / 1000 as key n % 1000, and a remainder of
    // 0 is the header.
    constexpr std::size_t kLinesPerSection = 1000;
    const auto path = skins.root() / "Ocean" / "main" / "skin.ini";
    std::size_t lines = 0;
    {
        // The enclosing block closes the stream, and so flushes it, before the library opens the
        // file.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        std::size_t written = 0;
        std::string line;
        while (written < kFileSize) {
            if (lines % kLinesPerSection == 0)
                line = "[Section" + std::to_string(lines / kLinesPerSection) + "]\r\n";
            else
                line = "key" + std::to_string(lines % kLinesPerSection) + "=value number " +
                       std::to_string(lines) + " of an ordinary length\r\n";
            file << line;
            written += line.size();
            ++lines;
        }
        // Placed after everything else, so finding Width=42 shows that the file was read to its
        // end.
        file << "[Last]\r\nWidth=42\r\n";
        ASSERT_TRUE(file.good());
    }
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(api.GetSkinsToInt(VK("main"), VK("Last"), VK("Width"), -1, 0), 42);
    const std::size_t probe = 7 * kLinesPerSection + 5;
    EXPECT_EQ(Text(api.GetSkinsOption(VK("main"), VK("Section7"), VK("key5"), nullptr, 0)),
              u"value number " + Number(static_cast<int>(probe)) + u" of an ordinary length");
    const double peakBytes = static_cast<double>(PeakResidentKilobytes()) * 1024;
    RecordProperty("peak_rss_per_file_byte", std::to_string(peakBytes / kFileSize));
    // Twelve bytes of memory for each byte of the file, 1200 MB in all. ASCII text alone doubles
    // in size when held as UTF-16.
    EXPECT_LT(peakBytes, 12.0 * kFileSize)
        << "peak resident memory for a file of " << lines << " lines";
#endif
}

#if !defined(_WIN32)
// Permission bits, folders that are files and symbolic link loops: POSIX file system faults.
TEST_F(BadInputTest, UnreadableSkinFileKeepsTheLastLoad) {
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    const auto path = skins.root() / "Ocean" / "main" / "skin.ini";
    // A folder in the file's place cannot be read by anyone, root included.
    std::filesystem::rename(path, path.string() + ".kept");
    std::filesystem::create_directory(path);
    // The reload fails and answers 0, so the Width=80 below can only come from what
    // InitializeLibrary loaded.
    EXPECT_EQ(api.InitializeSkins(VK("main")), 0);
    EXPECT_EQ(api.GetSkinsToInt(VK("main"), VK("Button"), VK("Width"), -1, 0), 80)
        << "the last load stays";
    // Before the rename, since a file cannot be renamed onto a folder.
    std::filesystem::remove(path);
    std::filesystem::rename(path.string() + ".kept", path);

    // Placed here so that root still runs the first half, which needs no permission bits.
    if (geteuid() == 0) GTEST_SKIP() << "running as root: permission bits do not bind";
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    EXPECT_EQ(api.InitializeSkins(VK("main")), 0);
    EXPECT_EQ(api.GetSkinsToInt(VK("main"), VK("Button"), VK("Width"), -1, 0), 80)
        << "the last load stays";
    chmod(path.c_str(), 0600);
}

TEST_F(BadInputTest, SymbolicLinkLoopsAreNoThemes) {
    // A link to itself, then two links to each other: a marker path through one of them cannot be
    // resolved.
    std::filesystem::create_symlink("Loop", skins.root() / "Loop");
    std::filesystem::create_symlink("PingB", skins.root() / "PingA");
    std::filesystem::create_symlink("PingA", skins.root() / "PingB");
    std::filesystem::create_directories(skins.root() / "Deep");
    // The target is relative to Deep, so Deep/common is the skins folder itself, and the marker
    // would be a skin.ini directly in it; this case writes none there.
    std::filesystem::create_directory_symlink("..", skins.root() / "Deep" / "common");
    api.LoadAllThemeAndPath(1);
    EXPECT_EQ(api.GetAllThemesCount(), 1u);
    EXPECT_EQ(Text(api.GetAllThemesName(VK(","))), u"Ocean");
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(api.GetSkinsToInt(VK("main"), VK("Button"), VK("Width"), -1, 0), 80);
}
#endif

TEST_F(BadInputTest, SkinsFolderThatIsAFile) {
    std::filesystem::remove_all(skins.root());
    // The text would give a theme named File if the file itself were taken for a marker;
    // GetThemePath below asks for that name.
    WriteFile(skins.root(), "[Skin]\r\nDescription=File\r\n");
    api.LoadAllThemeAndPath(1);
    EXPECT_EQ(api.GetAllThemesCount(), 0u);
    EXPECT_EQ(Text(api.GetThemeNameByIndex(0)), u"");
    EXPECT_EQ(Text(api.GetThemePath(VK("File"))), u"");
    // The module registers even without a skins folder; what fails is loading its skin file.
    ASSERT_EQ(api.InitializeLibrary(VK("main")), 1);
    EXPECT_EQ(api.InitializeSkins(VK("main")), 0);
    EXPECT_EQ(Text(api.GetSkinsFile(VK("main"), VK("Button"), VK("Width"), nullptr, 1)), u"");
}

}  // namespace
}  // namespace veneerkit::test
