/*
 * Checks an open handle against the name it was reached by, comparing final paths instead of
 * trusting the name. IsEntryInFolder first rules out by handle what is no disk file or is a
 * reparse point, then leaves the rest to IsAtItsOwnPath.
 */
#include "platform/win32/entry_in_folder.h"

#include <string>

#include "platform/win32/final_path.h"
#include "platform/win32/open_for_query.h"

namespace veneerkit::platform {

bool IsEntryInFolder(HANDLE entry, const std::filesystem::path& name) {
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (GetFileType(entry) != FILE_TYPE_DISK ||
        !GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &tag, sizeof tag) ||
        (tag.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return false;
    return IsAtItsOwnPath(entry, name);
}

bool IsAtItsOwnPath(HANDLE entry, const std::filesystem::path& name) {
    const UniqueFile folder = OpenForQuery(name.parent_path().wstring());
    if (!folder) return false;
    const std::optional<std::wstring> folderPath = FinalPathOf(folder.get());
    const std::optional<std::wstring> actual = FinalPathOf(entry);
    // A path that cannot be had counts as a mismatch.
    if (!folderPath || folderPath->empty() || !actual) return false;
    const std::wstring expected = *folderPath + L"\\" + name.filename().wstring();
    // Ignores case, so "Data.ini" matches an entry stored as "data.INI".
    return CompareStringOrdinal(actual->c_str(), static_cast<int>(actual->size()), expected.c_str(),
                                static_cast<int>(expected.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace veneerkit::platform
