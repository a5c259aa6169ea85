// The host executable's folder is read in full, however long its path: a copy of this program
// in a folder deeper than 260 units checks what it finds of itself.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#if !defined(_WIN32)
#include <sys/wait.h>
#endif

#include "platform/platform.h"
#include "temp_folder.h"
#include "theme/theme_catalogue.h"

namespace veneerkit::test {
namespace {

const char* const kChildFlag = "--report-own-folder";
std::filesystem::path programPath;

#if !defined(_WIN32)

// Exit status of program run with the child flag; -1 when it did not end normally.
int RunChild(const std::filesystem::path& program) {
    const std::string command = "'" + program.string() + "' " + kChildFlag;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
#endif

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
    TempFolder temp;
    auto deep = temp.path();
    for (int level = 0; level < 7; ++level) deep /= std::string(46, static_cast<char>('a' + level));
    std::filesystem::create_directories(deep);
    const auto copy = deep / programPath.filename();
    std::filesystem::copy_file(programPath, copy);
    ASSERT_GT(copy.u16string().size(), 300u);
    EXPECT_EQ(RunChild(copy), 0) << "the copy found another folder than its own";
}
#endif

}  // namespace
}  // namespace veneerkit::test

int main(int argc, char** argv) {
    using namespace veneerkit;
    if (argc == 2 && std::strcmp(argv[1], veneerkit::test::kChildFlag) == 0)
        return std::filesystem::path(GetHostExeFolder()) == test::ProgramFolder() / "" ? 0 : 1;
    test::programPath = test::ProgramFolder() / std::filesystem::path(argv[0]).filename();
    if (!test::programPath.has_extension() && std::filesystem::exists(test::programPath.string() + ".exe"))
        test::programPath += ".exe";
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
