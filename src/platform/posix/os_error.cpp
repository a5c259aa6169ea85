/*
 * Translates errno values into Windows error codes by number alone, without a look at the error's
 * category, so the caller must pass an error that holds an errno value. Several errno values may
 * share one code.
 */
#include "platform/os_error.h"

#include <cerrno>

namespace veneerkit::platform {

std::int32_t WindowsErrorCode(const std::error_code& error, std::int32_t otherwise) {
    // Success gives 0 whatever the fallback is; ENOTEMPTY, which has no case here, gives the
    // fallback.
    if (!error) return 0;
    switch (error.value()) {
        case ENOENT:
            return 2;  // ERROR_FILE_NOT_FOUND
        case ENOTDIR:
            return 3;  // ERROR_PATH_NOT_FOUND
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return 5;  // ERROR_ACCESS_DENIED
        case EMFILE:
        case ENFILE:
            return 4;  // ERROR_TOO_MANY_OPEN_FILES
        case ENOMEM:
            return 8;  // ERROR_NOT_ENOUGH_MEMORY
        case ENOSPC:
        case EDQUOT:
            return 112;  // ERROR_DISK_FULL
        case EEXIST:
            return 183;  // ERROR_ALREADY_EXISTS
        case ENAMETOOLONG:
            return 206;  // ERROR_FILENAME_EXCED_RANGE
        default:
            return otherwise;
    }
}

}  // namespace veneerkit::platform
