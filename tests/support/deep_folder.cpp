/*
 * Builds a chain of long folder names under a temp folder, copies the running executable there and
 * runs it through the shell.
 */
#include "deep_folder.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "temp_folder.h"

namespace veneerkit::test {

int RunCopyInDeepFolder(const std::string& arguments) {
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe");
    // Lives until the function returns, after std::system has waited for the copy, so the program
    // is not removed while it runs.
    TempFolder temp;
    auto deep = temp.path();
    // Seven levels of 46 units, as tests/run_from_deep_folder.sh makes them.
    for (int level = 0; level < 7; ++level) deep /= std::string(46, static_cast<char>('a' + level));
    // Each level adds a separator and 46 letters, so seven add 7 * 47 = 329 units to the temp
    // path.
    if (deep.u16string().size() <= kDeepFolderUnits)
        throw std::runtime_error("the temp folder is too short");
    std::filesystem::create_directories(deep);
    const auto copy = deep / program.filename();
    std::filesystem::copy_file(program, copy);
    // The quotes keep a path with spaces in one piece; arguments reach the shell as they are.
    const std::string command = "'" + copy.string() + "' " + arguments;
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace veneerkit::test
