#include <windows.h>

#include "entry_in_folder.h"
#include "file_handle.h"
#include "store_system.h"
#include "temporary_name.h"

namespace orvexa {

int32_t MakeFolders(const std::filesystem::path& folder) {
    std::filesystem::path partial;
    for (const auto& part : folder) {
        partial /= part;
        // The drive and the root ("C:", "\") exist or cannot be made; they are never folders to
        // make.
        if (!partial.has_relative_path()) continue;
        if (CreateDirectoryW(partial.c_str(), nullptr)) continue;
        const DWORD error = GetLastError();
        // A share's root refuses to be made with an error of its own, yet is a folder.
        const DWORD attributes = GetFileAttributesW(partial.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        // A file where a folder should be: the path cannot be made.
        return error == ERROR_ALREADY_EXISTS ? ERROR_PATH_NOT_FOUND : static_cast<int32_t>(error);
    }
    return 0;
}

void RemoveLeftTemporaries(const std::filesystem::path& folder) {
    // Room for any name is made before the search, so nothing throws while its handle is open.
    const std::wstring pattern = (folder / L"store.tmp-*").wstring();
    std::wstring file = folder.wstring() + L"\\";
    const std::size_t folderLength = file.size();
    file.reserve(folderLength + MAX_PATH);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!IsTemporaryName(found.cFileName) ||
            (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        file.resize(folderLength);
        file += found.cFileName;
        DeleteFileW(file.c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

int32_t MoveAside(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Wine moves what a Unix link points to rather than the link, and cannot move a device or a
    // pipe; such an entry stays where it is.
    FileHandle entry(CreateFileW(
        from.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!entry.valid()) return static_cast<int32_t>(GetLastError());
    if (!IsEntryInFolder(entry.get(), from)) return ERROR_ACCESS_DENIED;
    entry.Close();
    // Without MOVEFILE_REPLACE_EXISTING the move fails on a name that is taken.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return static_cast<int32_t>(GetLastError());
    return 0;
}

}  // namespace orvexa
