// A handle from CreateFileW, closed with CloseHandle however its user returns.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace veneerkit::platform {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueFileHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// Opens a file or folder only to ask about it (no read or write access, every sharing mode), so
// that it succeeds wherever the attributes could be read; empty when CreateFileW fails.
inline UniqueFileHandle OpenForQuery(const std::wstring& path) {
    HANDLE handle =
        CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    return UniqueFileHandle(handle == INVALID_HANDLE_VALUE ? nullptr : handle);
}

}  // namespace veneerkit::platform
