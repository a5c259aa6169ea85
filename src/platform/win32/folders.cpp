#include "platform/folders.h"

#include <windows.h>

#include "platform/win32/entry_in_folder.h"
#include "platform/win32/open_for_query.h"
#include "platform/win32/unique_handle.h"

namespace veneerkit::platform {

namespace {

std::error_code Error(DWORD error) {
    return {static_cast<int>(error), std::system_category()};
}

}  // namespace

std::error_code MakeFolders(const std::filesystem::path& folder) {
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
        return Error(error == ERROR_ALREADY_EXISTS ? ERROR_PATH_NOT_FOUND : error);
    }
    return {};
}

void RemoveFilesMatching(const std::filesystem::path& folder, NameMatcher matches) {
    // Room for any name is made before the search, so that removing allocates nothing.
    const std::wstring pattern = (folder / L"*").wstring();
    std::wstring file = folder.wstring() + L"\\";
    const std::size_t folderLength = file.size();
    file.reserve(folderLength + MAX_PATH);
    WIN32_FIND_DATAW found{};
    const UniqueFind search(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                             FindExSearchNameMatch, nullptr, 0));
    if (!search) return;
    do {
        if (!matches(found.cFileName) || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        file.resize(folderLength);
        file += found.cFileName;
        DeleteFileW(file.c_str());
    } while (FindNextFileW(search.get(), &found));
}

std::error_code MoveFileAside(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Wine moves what a Unix link points to rather than the link, and cannot move a device or a
    // pipe; such an entry stays where it is.
    UniqueFile entry = OpenForQuery(from.wstring(), FILE_FLAG_OPEN_REPARSE_POINT);
    if (!entry) return Error(GetLastError());
    if (!IsEntryInFolder(entry.get(), from)) return Error(ERROR_ACCESS_DENIED);
    entry.reset();
    // Without MOVEFILE_REPLACE_EXISTING the move fails on a name that is taken.
    if (!MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return Error(GetLastError());
    return {};
}

}  // namespace veneerkit::platform
