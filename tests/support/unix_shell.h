// Links, pipes and devices for fixtures, made by the Unix shell: a Windows program under Wine
// cannot make Unix links itself, but it can start a Unix program.
#pragma once

#include <filesystem>
#include <string>

namespace veneerkit::test {

// The folder as the shell names it: under Wine, the test's folders lie on drive Z:, the root.
std::string UnixPath(const std::filesystem::path& folder);

// Whether the shell command, run in the folder, succeeds. No double quotes in it.
bool Shell(const std::filesystem::path& folder, const std::string& command);

}  // namespace veneerkit::test
