/*
 * Moves folders by renaming, without replacing what is at the destination, and swaps a new folder
 * in for an old one. Both try renameat2 first and fall back to plain renames where its flags are
 * not supported.
 */
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/folders.h"

namespace veneerkit::platform {

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

}  // namespace

std::error_code MoveFolderNoReplace(const std::filesystem::path& from,
                                    const std::filesystem::path& to) {
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return {};
    // These two mean that the flag or the call is not supported; another error, such as EEXIST for
    // a taken name, is the answer itself.
    if (errno != EINVAL && errno != ENOSYS) return LastError();
    // A file system without the flag: rename would replace an empty folder, so look first.
    struct stat existing;
    if (lstat(to.c_str(), &existing) == 0) return std::make_error_code(std::errc::file_exists);
    if (rename(from.c_str(), to.c_str()) == 0) return {};
    return LastError();
}

std::error_code SwapFolderIn(const std::filesystem::path& incoming,
                             const std::filesystem::path& target,
                             const std::filesystem::path& parking) {
    // After the exchange the name incoming holds the old folder, which is then moved to parking.
    // At no moment is target without a folder.
    if (renameat2(AT_FDCWD, incoming.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0)
        return MoveFolderNoReplace(incoming, parking);
    if (errno != EINVAL && errno != ENOSYS) return LastError();
    return SwapFolderInByRenames(incoming, target, parking);
}

}  // namespace veneerkit::platform
