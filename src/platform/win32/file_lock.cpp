#include "platform/file_lock.h"

#include <windows.h>

#include "platform/win32/entry_in_folder.h"
#include "platform/win32/unique_handle.h"

namespace veneerkit::platform {

namespace {

constexpr DWORD kShare = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

UniqueFile OpenLockFile(const std::filesystem::path& lockFile) {
    // CREATE_NEW first: unlike OPEN_ALWAYS it never makes the file that a link at the name points
    // to. The reparse-point flag opens a link itself rather than what it points to.
    UniqueFile file(CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, kShare, nullptr,
                                CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file || GetLastError() != ERROR_FILE_EXISTS) return file;
    file.reset(CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, kShare, nullptr,
                           OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // LockFileEx needs only read access, so a lock file that this user may only read still serves.
    if (!file && GetLastError() == ERROR_ACCESS_DENIED)
        file.reset(CreateFileW(lockFile.c_str(), GENERIC_READ, kShare, nullptr, OPEN_EXISTING,
                               FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    // There and not there at once: a link that leads nowhere, which Wine shows so.
    if (!file && GetLastError() == ERROR_FILE_NOT_FOUND) SetLastError(ERROR_ACCESS_DENIED);
    return file;
}

std::error_code Error(DWORD error) {
    return {static_cast<int>(error), std::system_category()};
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& lockFile, LockMode mode, LockWait wait) {
    UniqueFile file = OpenLockFile(lockFile);
    if (!file) {
        error_ = Error(GetLastError());
        return;
    }
    FILE_BASIC_INFO basic{};
    if (!IsEntryInFolder(file.get(), lockFile) ||
        !GetFileInformationByHandleEx(file.get(), FileBasicInfo, &basic, sizeof basic) ||
        (basic.FileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        error_ = Error(ERROR_ACCESS_DENIED);
        return;
    }
    OVERLAPPED whole{};
    const DWORD flags = (mode == LockMode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) |
                        (wait == LockWait::never ? LOCKFILE_FAIL_IMMEDIATELY : 0);
    if (!LockFileEx(file.get(), flags, 0, MAXDWORD, MAXDWORD, &whole)) {
        const DWORD error = GetLastError();
        busy_ = error == ERROR_LOCK_VIOLATION;
        error_ = Error(error);
        return;
    }
    handle_ = reinterpret_cast<std::intptr_t>(file.release());
}

FileLock::~FileLock() {
    if (handle_ == -1) return;
    // Closing the handle releases the lock as well; unlocking first makes the release immediate.
    const UniqueFile file(reinterpret_cast<HANDLE>(handle_));
    OVERLAPPED whole{};
    UnlockFileEx(file.get(), 0, MAXDWORD, MAXDWORD, &whole);
}

}  // namespace veneerkit::platform
