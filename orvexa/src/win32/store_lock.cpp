#include <windows.h>

#include <string>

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

// The path of an open file or folder with every link on the way resolved; empty when unknown.
std::wstring FinalPath(HANDLE handle) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFinalPathNameByHandleW(handle, path.data(), static_cast<DWORD>(path.size()), 0);
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(length);
    }
}

// A regular file at its own name in the folder. Windows shows a link as a reparse point; Wine
// shows a Unix link as the file it points to, whose final path then lies elsewhere.
bool IsPlainFileInFolder(HANDLE file, const std::filesystem::path& lockFile) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (GetFileType(file) != FILE_TYPE_DISK ||
        !GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof tag) ||
        (tag.FileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)))
        return false;
    const FileHandle folder(CreateFileW(lockFile.parent_path().c_str(), 0, kShare, nullptr,
                                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid()) return false;
    const std::wstring folderPath = FinalPath(folder.get());
    const std::wstring expected = folderPath + L"\\" + lockFile.filename().wstring();
    const std::wstring actual = FinalPath(file);
    return !folderPath.empty() &&
           CompareStringOrdinal(actual.c_str(), static_cast<int>(actual.size()), expected.c_str(),
                                static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

StoreLock::StoreLock(const std::filesystem::path& lockFile, LockMode mode) {
    FileHandle file(OpenLockFile(lockFile));
    if (!file.valid()) {
        error_ = static_cast<int32_t>(GetLastError());
        return;
    }
    if (!IsPlainFileInFolder(file.get(), lockFile)) {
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
