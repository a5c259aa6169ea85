#pragma once

#include <cstdint>

namespace orvexa {

// The Windows error code that stands for an errno value.
int32_t ErrorFromErrno(int error);

}  // namespace orvexa
