#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "errno_error.h"
#include "store_system.h"
#include "temporary_name.h"

namespace orvexa {

namespace {

int32_t WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            return ErrorFromErrno(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

int32_t FlushFolder(const std::filesystem::path& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return ErrorFromErrno(errno);
    const int32_t error = fsync(fd) == 0 ? 0 : ErrorFromErrno(errno);
    close(fd);
    return error;
}

// A new file that nobody else has open: O_EXCL never opens what is there, links included.
int OpenNewTemporary(const std::filesystem::path& folder, std::filesystem::path& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / NewTemporaryName();
        const int fd =
            open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

int32_t ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    // Named before the rename: once the new file is in place the write has landed, and running
    // out of memory after it must not report it as failed.
    const std::filesystem::path folder = target.parent_path();
    std::filesystem::path temp;
    const int fd = OpenNewTemporary(folder, temp);
    if (fd < 0) return ErrorFromErrno(errno);
    int32_t error = WriteAll(fd, bytes);
    if (error == 0 && fsync(fd) != 0) error = ErrorFromErrno(errno);
    if (close(fd) != 0 && error == 0) error = ErrorFromErrno(errno);
    if (error == 0 && std::rename(temp.c_str(), target.c_str()) != 0) error = ErrorFromErrno(errno);
    if (error != 0) {
        unlink(temp.c_str());
        return error;
    }
    // Without this the rename itself may be lost in a crash, and the old file come back.
    return FlushFolder(folder);
}

}  // namespace orvexa
