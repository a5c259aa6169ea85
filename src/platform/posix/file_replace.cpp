#include "platform/file_replace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace veneerkit::platform {

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

std::error_code WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return {};
}

std::error_code FlushFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return LastError();
    const std::error_code error = fsync(fd) == 0 ? std::error_code() : LastError();
    close(fd);
    return error;
}

// A new file that nobody else has open: O_EXCL never opens what is there, links included.
int OpenNewTemporary(const std::filesystem::path& folder, std::string (*newName)(),
                     std::filesystem::path& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / newName();
        const int fd =
            open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

std::error_code ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                      std::string (*newName)()) {
    // Named before the rename: once the new file is in place the write has landed, and running
    // out of memory after it must not report it as failed.
    const std::filesystem::path folder = target.parent_path();
    std::filesystem::path temp;
    const int fd = OpenNewTemporary(folder, newName, temp);
    if (fd < 0) return LastError();
    // A file replaced keeps who may read it: a theme file others read stays readable to them.
    struct stat status {};
    std::error_code error;
    if (lstat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        fchmod(fd, status.st_mode & 07777) != 0)
        error = LastError();
    if (!error) error = WriteAll(fd, bytes);
    if (!error && fsync(fd) != 0) error = LastError();
    if (close(fd) != 0 && !error) error = LastError();
    if (!error && std::rename(temp.c_str(), target.c_str()) != 0) error = LastError();
    if (error) {
        unlink(temp.c_str());
        return error;
    }
    // Without this the rename itself may be lost in a crash, and the old file come back.
    return FlushFolder(folder);
}

}  // namespace veneerkit::platform
