// A failure the tool reports in one line and turns into its exit status.
#pragma once

#include <stdexcept>
#include <string>

namespace veneerkit::tool {

// 1: the command ran and the answer is "no" (not found, refused, findings).
inline constexpr int kExitNegative = 1;
// 2: the command line cannot be carried out as given.
inline constexpr int kExitUsage = 2;

class ToolError : public std::runtime_error {
public:
    ToolError(int exitStatus, const std::string& message)
        : std::runtime_error(message), exitStatus_(exitStatus) {}
    int exitStatus() const { return exitStatus_; }

private:
    int exitStatus_;
};

}  // namespace veneerkit::tool
