#include "platform/folders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace veneerkit::platform {

namespace {

std::error_code Error(int error) {
    return {error, std::generic_category()};
}

}  // namespace

std::error_code MakeFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        if (mkdir(partial.c_str(), 0700) == 0) continue;
        const int error = errno;
        struct stat status {};
        if (error == EEXIST && stat(partial.c_str(), &status) == 0 && S_ISDIR(status.st_mode))
            continue;
        // A file where a folder should be: the path cannot be made, as on Windows.
        return Error(error == EEXIST ? ENOTDIR : error);
    }
    return {};
}

void RemoveFilesMatching(const std::filesystem::path& folder, NameMatcher matches) {
    DIR* entries = opendir(folder.c_str());
    if (entries == nullptr) return;
    while (const dirent* entry = readdir(entries)) {
        if (matches(entry->d_name)) unlinkat(dirfd(entries), entry->d_name, 0);
    }
    closedir(entries);
}

std::error_code MoveFileAside(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Only the caller names files here, so testing first is enough.
    struct stat status {};
    if (lstat(to.c_str(), &status) == 0) return Error(EEXIST);
    if (std::rename(from.c_str(), to.c_str()) != 0) return Error(errno);
    return {};
}

}  // namespace veneerkit::platform
