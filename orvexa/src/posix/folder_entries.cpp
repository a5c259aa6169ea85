#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "error_codes.h"
#include "errno_error.h"
#include "store_system.h"

namespace orvexa {

int32_t MakeFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) == 0) continue;
        const int error = errno;
        struct stat status {};
        if (error == EEXIST && stat(partial.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            continue;
        // A file where a folder should be: the path cannot be made, as on Windows.
        return error == EEXIST ? kPathNotFound : ErrorFromErrno(error);
    }
    return kSuccess;
}

int32_t MoveAside(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Only Orvexa, under the store's exclusive lock, names files here, so testing first is enough.
    struct stat status {};
    if (lstat(to.c_str(), &status) == 0) return kAlreadyExists;
    if (std::rename(from.c_str(), to.c_str()) != 0) return ErrorFromErrno(errno);
    return kSuccess;
}

}  // namespace orvexa
