#pragma once

#include <string>

namespace veneerkit::test {

// Units of path beyond which a folder counts as deep: well past the 260 of MAX_PATH.
constexpr std::size_t kDeepFolderUnits = 300;

// Copies the running program into a folder deeper than kDeepFolderUnits under a temp folder and
// runs the copy there with arguments (already quoted for the shell); its exit status, -1 when it
// did not end normally. POSIX only: under Wine, tests/run_from_deep_folder.sh starts the copy
// from outside, since a program there cannot start one from so deep a folder.
int RunCopyInDeepFolder(const std::string& arguments);

}  // namespace veneerkit::test
