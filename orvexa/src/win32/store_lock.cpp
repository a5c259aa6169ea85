#include <windows.h>

#include "store_system.h"

namespace orvexa {

StoreLock::StoreLock(const std::filesystem::path& lockFile, LockMode mode) {
    constexpr DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // LockFileEx needs only read access, so a lock file that this user may only read still serves.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        file = CreateFileW(lockFile.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error_ = static_cast<int32_t>(GetLastError());
        return;
    }
    OVERLAPPED whole{};
    const DWORD flags = mode == LockMode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    if (!LockFileEx(file, flags, 0, MAXDWORD, MAXDWORD, &whole)) {
        error_ = static_cast<int32_t>(GetLastError());
        CloseHandle(file);
        return;
    }
    handle_ = reinterpret_cast<intptr_t>(file);
}

StoreLock::~StoreLock() {
    if (handle_ == -1) return;
    // Closing the handle releases the lock as well; unlocking first makes the release immediate.
    HANDLE file = reinterpret_cast<HANDLE>(handle_);
    OVERLAPPED whole{};
    UnlockFileEx(file, 0, MAXDWORD, MAXDWORD, &whole);
    CloseHandle(file);
}

}  // namespace orvexa
