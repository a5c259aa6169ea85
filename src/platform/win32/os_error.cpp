#include "platform/os_error.h"

namespace veneerkit::platform {

// The calls give Windows's own codes already.
std::int32_t WindowsErrorCode(const std::error_code& error, std::int32_t otherwise) {
    if (!error) return 0;
    return error.category() == std::system_category() ? error.value() : otherwise;
}

}  // namespace veneerkit::platform
