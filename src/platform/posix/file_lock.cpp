#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace veneerkit::platform {

namespace {

// O_NOFOLLOW keeps a planted link from making or locking a file elsewhere; O_NONBLOCK keeps a
// pipe at the name from holding the caller.
constexpr int kLockFileFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::error_code Error(int error) {
    return {error, std::generic_category()};
}

int OpenLockFile(const std::filesystem::path& lockFile, std::error_code& error) {
    int fd = open(lockFile.c_str(), O_RDWR | O_CREAT | kLockFileFlags, 0600);
    // flock needs no write access, so a lock file that this user may only read still serves.
    if (fd < 0 && errno == EACCES) fd = open(lockFile.c_str(), O_RDONLY | kLockFileFlags);
    if (fd < 0) {
        error = Error(errno == ELOOP ? EACCES : errno);
        return -1;
    }
    struct stat status {};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = Error(EACCES);
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& lockFile, LockMode mode, LockWait wait) {
    const int fd = OpenLockFile(lockFile, error_);
    if (fd < 0) return;
    // flock rather than fcntl: its locks belong to the open file, so threads of one process
    // exclude each other as other processes do.
    const int operation =
        (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | (wait == LockWait::never ? LOCK_NB : 0);
    int locked = 0;
    do {
        locked = flock(fd, operation);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        busy_ = errno == EWOULDBLOCK;
        error_ = Error(errno);
        close(fd);
        return;
    }
    handle_ = fd;
}

FileLock::~FileLock() {
    if (handle_ >= 0) close(static_cast<int>(handle_));
}

}  // namespace veneerkit::platform
