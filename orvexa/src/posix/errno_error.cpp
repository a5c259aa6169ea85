/*
 * Maps errno values to Windows error codes in one switch; several values share a code, so the
 * errno cannot be recovered from the result.
 */
#include "errno_error.h"

#include <cerrno>

#include "error_codes.h"

namespace orvexa {

int32_t ErrorFromErrno(int error) {
    switch (error) {
        case 0:
            return kSuccess;
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
            return kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return kAccessDenied;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case ENOMEM:
            return kNotEnoughMemory;
        case ENOSPC:
        case EDQUOT:
            return kDiskFull;
        case EEXIST:
            return kAlreadyExists;
        case ENAMETOOLONG:
            return kFilenameTooLong;
        default:
            // Unlisted values such as EIO still come out as a failure; only 0 gives kSuccess.
            return kRegistryIoFailed;
    }
}

}  // namespace orvexa
