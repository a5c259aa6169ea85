#pragma once

#include <windows.h>

#include <string>

#include "platform/win32/unique_handle.h"

namespace veneerkit::platform {

// Opens a file or folder only to ask about it (no read or write access, every sharing mode), so
// that it succeeds wherever the attributes could be read; empty when CreateFileW fails. extraFlags
// are added to FILE_FLAG_BACKUP_SEMANTICS, which a folder needs.
inline UniqueFile OpenForQuery(const std::wstring& path, DWORD extraFlags = 0) {
    return UniqueFile(CreateFileW(path.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | extraFlags, nullptr));
}

}  // namespace veneerkit::platform
