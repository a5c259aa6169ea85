#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "errno_error.h"
#include "error_codes.h"
#include "store_system.h"
#include "temporary_name.h"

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

void RemoveLeftTemporaries(const std::filesystem::path& folder) {
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr) return;
    while (const dirent* entry = readdir(entries)) {
        if (IsTemporaryName(entry->d_name)) unlinkat(dirfd(entries), entry->d_name, 0);
    }
    closedir(entries);
}

int32_t MoveAside(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Only Orvexa, under the store's exclusive lock, names files here, so testing first is enough.
    struct stat status {};
    if (lstat(to.c_str(), &status) == 0) return kAlreadyExists;
    if (std::rename(from.c_str(), to.c_str()) != 0) return ErrorFromErrno(errno);
    return kSuccess;
}

}  // namespace orvexa
