/*
 * Tells whether a path exists in two ways, by asking for its attributes or by opening and closing
 * a handle, both on the path stored by the constructor.
 */
#include "os_existence_check.h"

#include <windows.h>

namespace veneerkit::bench {

OsExistenceCheck::OsExistenceCheck(const std::u16string& path) : wide_(path) {}

bool OsExistenceCheck::operator()() const {
    return GetFileAttributesW(reinterpret_cast<const wchar_t*>(wide_.c_str())) !=
           INVALID_FILE_ATTRIBUTES;
}

bool OsExistenceCheck::OpenAndClose() const {
    // Access 0 asks for neither reading nor writing, and FILE_FLAG_BACKUP_SEMANTICS lets a folder
    // be opened too.
    const HANDLE file = CreateFileW(reinterpret_cast<const wchar_t*>(wide_.c_str()), 0,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

}  // namespace veneerkit::bench
