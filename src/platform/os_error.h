#pragma once

#include <cstdint>
#include <system_error>

namespace veneerkit::platform {

// The Windows error code that stands for an error the platform's calls gave: 0 for none, on
// Windows its own code, on POSIX the nearest code for its errno value; otherwise where none is
// near.
std::int32_t WindowsErrorCode(const std::error_code& error, std::int32_t otherwise);

}  // namespace veneerkit::platform
