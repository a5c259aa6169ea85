// The host executable's folder is read in full, however long its path: a copy of this program
// in a folder deeper than 260 units checks what it finds of itself.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "deep_folder.h"
#include "platform/platform.h"
#include "temp_folder.h"
#include "theme/theme_catalogue.h"

namespace veneerkit::test {
namespace {

const char* const kChildFlag = "--report-own-folder";

TEST(ExecutablePathTest, MatchesTheProgramsOwnPath) {
    const auto folder = GetHostExeFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), platform::PathSeparator());
    EXPECT_EQ(std::filesystem::path(folder), ProgramFolder() / "");
}

#if !defined(_WIN32)
// On Windows the test executable_path_deep starts the copy from outside: a program under Wine
// cannot start another from so deep a folder.
TEST(ExecutablePathTest, DeepFoldersAreNotCut) {
    EXPECT_EQ(RunCopyInDeepFolder(kChildFlag), 0) << "the copy found another folder than its own";
}
#endif

}  // namespace
}  // namespace veneerkit::test

int main(int argc, char** argv) {
    using namespace veneerkit;
    if (argc == 2 && std::strcmp(argv[1], veneerkit::test::kChildFlag) == 0)
        return std::filesystem::path(GetHostExeFolder()) == test::ProgramFolder() / "" ? 0 : 1;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
