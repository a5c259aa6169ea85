#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "errno_error.h"
#include "store_system.h"

namespace orvexa {

StoreLock::StoreLock(const std::filesystem::path& lockFile, LockMode mode) {
    int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock needs no write access, so a lock file that this user may only read still serves.
    if (fd < 0 && errno == EACCES) fd = open(lockFile.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error_ = ErrorFromErrno(errno);
        return;
    }
    // flock rather than fcntl: its locks belong to the open file, so threads of one process
    // exclude each other as other processes do.
    int locked = 0;
    do {
        locked = flock(fd, mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        error_ = ErrorFromErrno(errno);
        close(fd);
        return;
    }
    handle_ = fd;
}

StoreLock::~StoreLock() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

}  // namespace orvexa
