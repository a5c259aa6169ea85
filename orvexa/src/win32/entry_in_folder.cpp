/*
 * Tells whether an open handle is a disk entry, not a link, that really lies under the given name,
 * by comparing the handle's resolved path with the resolved parent folder plus the file name.
 */
#include "entry_in_folder.h"

#include <string>

#include "file_handle.h"

namespace orvexa {

namespace {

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
        // A buffer too small makes the call return the size needed including the closing NUL: a
        // 300-unit path gives 301, then 300 on the next pass, which is below the size and ends the
        // loop.
        path.resize(length);
    }
}

}  // namespace

bool IsEntryInFolder(HANDLE entry, const std::filesystem::path& name) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (GetFileType(entry) != FILE_TYPE_DISK ||
        !GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag, sizeof tag) ||
        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    // Opening a folder needs backup semantics; no access rights are requested, as only its path is
    // queried.
    const FileHandle folder(CreateFileW(
        name.parent_path().c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!folder.valid()) return false;
    const std::wstring folderPath = FinalPath(folder.get());
    const std::wstring expected = folderPath + L"\\" + name.filename().wstring();
    const std::wstring actual = FinalPath(entry);
    return !folderPath.empty() &&
           CompareStringOrdinal(actual.c_str(), static_cast<int>(actual.size()), expected.c_str(),
                                static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace orvexa
