// The platform's folder watch, which the viewer and the tool's watch redraw on: the folders it
// watches, and the changes it tells of, on both builds.
#include "platform/folder_watch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "temp_folder.h"
#include "text.h"

namespace veneerkit::test {
namespace {

using namespace std::chrono_literals;

TEST(FolderWatchTest, WatchesTheTreeBreadthFirstWithoutLinks) {
    TempFolder folder;
    const std::filesystem::path tree = folder.path() / "theme";
    std::filesystem::create_directories(tree / "main" / "images");
    std::filesystem::create_directories(tree / "common");
    WriteFile(tree / "common" / "skin.ini", "[Skin]\r\n");
    std::filesystem::create_directories(folder.path() / "outside" / "deep");
    std::error_code linkError;
    std::filesystem::create_directory_symlink(folder.path() / "outside", tree / "linked",
                                              linkError);

    std::vector<std::filesystem::path> found = platform::WatchedFolders(tree);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], tree);
    std::sort(found.begin() + 1, found.begin() + 3);
    EXPECT_EQ(found[1], tree / "common");
    EXPECT_EQ(found[2], tree / "main");
    EXPECT_EQ(found[3], tree / "main" / "images");
}

TEST(FolderWatchTest, StopsAtTheFolderLimit) {
    TempFolder folder;
    for (int i = 0; i < 70; ++i)
        std::filesystem::create_directories(folder.path() / ("f" + std::to_string(i)));
    EXPECT_EQ(platform::WatchedFolders(folder.path()).size(), platform::kMaxWatchedFolders);
}

// How many times the watch has told of a change, and a wait for the next one.
class Changes {
public:
    platform::FolderWatch::Changed Counter() {
        return [this] {
            {
                const std::lock_guard lock(mutex_);
                ++told_;
            }
            wake_.notify_all();
        };
    }
    // Whether a change beyond seen is told within a minute, which only a watch that tells
    // nothing reaches.
    bool Next(int& seen) {
        std::unique_lock lock(mutex_);
        const bool told = wake_.wait_for(lock, 60s, [&] { return told_ > seen; });
        seen = told_;
        return told;
    }

    int Count() {
        const std::lock_guard lock(mutex_);
        return told_;
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    int told_ = 0;
};

TEST(FolderWatchTest, TellsOfSavesInTheTreeAndOfTheNamedFileOnly) {
    TempFolder folder;
    const std::filesystem::path tree = folder.path() / "theme";
    const std::filesystem::path beside = folder.path() / "skins";
    std::filesystem::create_directories(tree / "main");
    std::filesystem::create_directories(beside);
    WriteFile(tree / "main" / "skin.ini", "[Toolbar]\r\n");
    Changes changes;
    platform::FolderWatch watch;
    ASSERT_TRUE(watch.Start(tree, {beside / "theme-schema.json"}, changes.Counter()));
    int seen = 0;

    struct Save {
        const char* what;
        void (*save)(const std::filesystem::path& tree, const std::filesystem::path& beside);
    };
    const Save saves[] = {
        {"a write in a folder below",
         [](const std::filesystem::path& tree, const std::filesystem::path&) {
             WriteFile(tree / "main" / "skin.ini", "[Toolbar]\r\nHeight=40\r\n");
         }},
        {"a rename over the file, as editors save",
         [](const std::filesystem::path& tree, const std::filesystem::path&) {
             WriteFile(tree / "main" / "skin.ini.saving", "[Toolbar]\r\nHeight=41\r\n");
             std::filesystem::rename(tree / "main" / "skin.ini.saving", tree / "main" / "skin.ini");
         }},
        {"a new folder in the tree",
         [](const std::filesystem::path& tree, const std::filesystem::path&) {
             std::filesystem::create_directory(tree / "editor");
         }},
        {"the named file beside, made by a rename",
         [](const std::filesystem::path&, const std::filesystem::path& beside) {
             WriteFile(beside / "schema.saving", "{}");
             std::filesystem::rename(beside / "schema.saving", beside / "theme-schema.json");
         }},
    };
    for (const Save& save : saves) {
        SCOPED_TRACE(save.what);
        save.save(tree, beside);
        EXPECT_TRUE(changes.Next(seen));
    }
    // Another file beside the named one is not told of, however long one waits; first every
    // change of the saves above is told (one save may be told twice, its writes read apart).
    do {
        seen = changes.Count();
        std::this_thread::sleep_for(300ms);
    } while (changes.Count() != seen);
    WriteFile(beside / "notes.txt", "not watched");
    std::this_thread::sleep_for(500ms);
    EXPECT_EQ(changes.Count(), seen);
    watch.Stop();
}

TEST(FolderWatchTest, NothingToWatchIsRefused) {
    TempFolder folder;
    Changes changes;
    platform::FolderWatch watch;
    EXPECT_FALSE(watch.Start(folder.path() / "missing", {}, changes.Counter()));
}

}  // namespace
}  // namespace veneerkit::test
