#include <windows.h>

#include "entry_in_folder.h"
#include "file_handle.h"
#include "store_system.h"

namespace orvexa {

namespace {

constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE OpenLockFile(const std::filesystem::path& lockFile) {
    // CREATE_NEW first: unlike OPEN_ALWAYS it never makes the file that a link at the name points
    // to. The reparse-point flag opens a link itself rather than what it points to.
    HANDLE file = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, kShare, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    file = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, kShare, nullptr,
                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // LockFileEx needs only read access, so a lock file that this user may only read still serves.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        file = CreateFileW(lockFile.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING,
                           FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    // There and not there at once: a link that leads nowhere, which Wine shows so.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_FILE_NOT_FOUND)
        SetLastError(ERROR_ACCESS_DENIED);
    return file;
}

}  // namespace

StoreLock::StoreLock(const std::filesystem::path& lockFile, LockMode mode) {
    FileHandle file(OpenLockFile(lockFile));
    if (!file.valid()) {
        error_ = static_cast<int32_t>(GetLastError());
        return;
    }
    FILE_BASIC_INFO basic{};
    if (!IsEntryInFolder(file.get(), lockFile) ||
        !GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error_ = ERROR_ACCESS_DENIED;
        return;
    }
    OVERLAPPED whole{};
    const DWORD flags = mode == LockMode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0;
    if (!LockFileEx(file.get(), flags, 0, MAXDWORD, MAXDWORD, &whole)) {
        error_ = static_cast<int32_t>(GetLastError());
        return;
    }
    handle_ = reinterpret_cast<intptr_t>(file.Release());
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
