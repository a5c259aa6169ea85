#pragma once

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace veneerkit::platform {

enum class LockMode { Shared, Exclusive };
enum class LockWait { untilFree, never };

// A lock on a lock file, held across processes (and across threads of one process) from
// construction to destruction.
class FileLock {
public:
    // Waits for the lock, making the lock file when the folder allows it. A lock file that is
    // anything but a regular file in the folder itself, such as a link, is refused: access denied.
    // With LockWait::never, a lock that another holds is not waited for: busy() tells it.
    FileLock(const std::filesystem::path& lockFile, LockMode mode,
             LockWait wait = LockWait::untilFree);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // None while the lock is held.
    const std::error_code& error() const { return error_; }
    // Whether the lock was not taken only because another holds it.
    bool busy() const { return busy_; }

private:
    std::intptr_t handle_ = -1;
    std::error_code error_;
    bool busy_ = false;
};

}  // namespace veneerkit::platform
