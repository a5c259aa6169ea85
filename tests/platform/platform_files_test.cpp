// The file and folder services of the platform door, with the answers the Windows functions give;
// the same table runs on both builds.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "temp_folder.h"
#include "text.h"

namespace veneerkit::test {
namespace {

// Holds the platform's file calls to one set of answers on both builds: folder and existence
// tests, folder listing, bounded reading and the path separator. The fixture lays out a small tree
// before each test, with a five-byte file, an empty file and an empty folder under d1. Tests
// create files through std::filesystem paths but mostly query them through Path, which hands over
// "\" separators unchanged, so the platform code itself has to translate them.
class PlatformFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(folder.path() / "d1" / "a.txt", "hello");
        WriteFile(folder.path() / "d1" / "b.txt", "");
        std::filesystem::create_directories(folder.path() / "d1" / "sub");
    }
    // root followed by relative, written with "\" as a Windows theme would.
    std::u16string Path(const char* relative) const {
        // Dividing by "" ends the root with a separator. The rest is joined as plain text and not
        // as a path, so trailing separators, ".." and "*" reach the platform call exactly as
        // written in the tables.
        return (folder.path() / "").u16string() + Utf8ToU16(relative);
    }

    TempFolder folder;
};

TEST_F(PlatformFilesTest, FolderAndFileTests) {
    struct Case {
        const char* path;
        bool isDirectory;
        bool exists;
    };
    // A trailing separator demands a folder: "d1\" exists, "d1\a.txt\" does not. Wildcards are not
    // expanded, so "d1\a.tx?" is missing although a.txt would match it.
    const Case cases[] = {
        {"d1", true, true},
        {"d1\\", true, true},
        {"d1\\\\", true, true},
        {"d1/", true, true},
        {"d1\\a.txt", false, true},
        {"d1\\a.txt\\", false, false},
        {"d1\\missing", false, false},
        {"d1\\missing\\", false, false},
        {"nodir\\missing", false, false},
        {"d1\\sub\\..", true, true},
        {"d1\\sub\\..\\..\\d1", true, true},
        {"d1\\sub\\.", true, true},
        {"d1\\.", true, true},
        {"d1\\sub\\..\\a.txt", false, true},
        // ".." is resolved in the text, so what stands before it does not matter.
        {"d1\\missing\\..\\a.txt", false, true},
        {"d1\\a.txt\\..\\b.txt", false, true},
        {"d1\\*", false, false},
        {"d1\\a.tx?", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(platform::IsDirectory(Path(c.path)), c.isDirectory);
        EXPECT_EQ(platform::PathExists(Path(c.path)), c.exists);
    }
    EXPECT_FALSE(platform::IsDirectory(u""));
    EXPECT_FALSE(platform::PathExists(u""));
}

TEST_F(PlatformFilesTest, ListingComesDotsFirstThenByNameIgnoringCase) {
    const std::vector<std::string> names = {"~", "B", "Z1",   "_", "a-b", "ab", "a.b", "{",
                                            "0", "z", "A.B2", "!", "a b", "[",  "a",   "`"};
    for (const auto& name : names) WriteFile(folder.path() / "d2" / name, "");
    const auto listed = platform::ListFolder(Path("d2\\"));
    ASSERT_TRUE(listed.has_value());
    // The order is that of upper-cased names: "[" (0x5B) follows "Z" (0x5A), where lower-casing
    // would put it before "a". Punctuation counts too, so "a b", "a-b" and "a.b" sort by space,
    // "-" and "." and all come before "ab".
    const std::vector<std::u16string> expected = {u".",   u"..",  u"!",    u"0",  u"a", u"a b",
                                                  u"a-b", u"a.b", u"A.B2", u"ab", u"B", u"z",
                                                  u"Z1",  u"[",   u"_",    u"`",  u"{", u"~"};
    EXPECT_EQ(*listed, expected);

    // An empty folder still lists its two dot entries, which keeps it apart from a missing folder,
    // for which there is no list at all.
    const auto empty = platform::ListFolder(Path("d1\\sub\\"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_EQ(*empty, (std::vector<std::u16string>{u".", u".."}));
    EXPECT_FALSE(platform::ListFolder(Path("nodir\\")).has_value());
}

// The one bounded read says why it refused; the limit counts what is read, so a file of exactly
// the limit is read whole.
TEST_F(PlatformFilesTest, RegularFileReadRefusesWithAReason) {
    struct Case {
        const char* path;
        std::uint64_t limit;
        std::optional<platform::ReadRefusal> refusal;
        std::string bytes;
    };
    // The five bytes of "hello" pass a limit of 5 and are refused at 4, with no partial bytes
    // handed back. An empty file passes even a limit of 0.
    const Case cases[] = {
        {"d1\\a.txt", platform::kNoSizeLimit, std::nullopt, "hello"},
        {"d1\\a.txt", 5, std::nullopt, "hello"},
        {"d1\\a.txt", 4, platform::ReadRefusal::tooLarge, ""},
        {"d1\\b.txt", 0, std::nullopt, ""},
        {"d1\\missing", 5, platform::ReadRefusal::cannotOpen, ""},
        {"nodir\\missing", 5, platform::ReadRefusal::cannotOpen, ""},
        {"d1\\sub", 5, platform::ReadRefusal::notRegularFile, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const platform::RegularFileRead read = platform::ReadRegularFile(Path(c.path), c.limit);
        EXPECT_EQ(read.refusal, c.refusal);
        EXPECT_EQ(read.bytes, c.bytes);
        // A failed open must also carry the system's error, and a refused folder must be reported
        // as a folder, so that callers can say what went wrong.
        if (c.refusal == platform::ReadRefusal::cannotOpen) {
            EXPECT_TRUE(read.error);
        }
        if (c.refusal == platform::ReadRefusal::notRegularFile) {
            EXPECT_EQ(read.kind, platform::EntryKind::folder);
        }
    }
    // The path types of the store and the tool take the same way.
    const platform::RegularFileRead read =
        platform::ReadRegularFile(folder.path() / "d1" / "a.txt", 5);
    EXPECT_FALSE(read.refusal.has_value());
    EXPECT_EQ(read.bytes, "hello");
}

TEST(PlatformExecutableTest, PathSeparatorMatchesTheExecutablePath) {
    const std::u16string path = platform::ExecutablePath();
    ASSERT_FALSE(path.empty());
    EXPECT_NE(path.find(platform::PathSeparator()), std::u16string::npos);
    // "\" is rewritten only where the platform separates with "/"; elsewhere the path comes back
    // unchanged.
    EXPECT_EQ(platform::NativePath(u"a\\b"), platform::PathSeparator() == u'/' ? u"a/b" : u"a\\b");
}

}  // namespace
}  // namespace veneerkit::test
