// Owners of the Win32 handles the viewer holds, so that no early return leaks one.
#ifndef VENEERKIT_VIEWER_WIN32_HANDLES_H
#define VENEERKIT_VIEWER_WIN32_HANDLES_H

#include <windows.h>

#include <memory>
#include <type_traits>

namespace viewer {

// CloseHandle ends these. unique_ptr skips its deleter only for null, so INVALID_HANDLE_VALUE,
// which CreateFileW returns on failure, reaches the test here; a caller must compare with it too,
// since such an owner still tests true.
struct KernelHandleCloser {
    void operator()(HANDLE handle) const {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
    }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, KernelHandleCloser>;

// A search that FindFirstFileW began.
struct FindCloser {
    // A search handle ends with FindClose, not CloseHandle.
    void operator()(HANDLE find) const {
        if (find != nullptr && find != INVALID_HANDLE_VALUE) FindClose(find);
    }
};
using UniqueFind = std::unique_ptr<std::remove_pointer_t<HANDLE>, FindCloser>;

struct GdiObjectDeleter {
    // DeleteObject fails while the object is selected into a device context, so select it out
    // first.
    void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
template <typename Handle>
using GdiObject = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;
using UniqueBitmap = GdiObject<HBITMAP>;
using UniqueFont = GdiObject<HFONT>;
using UniqueBrush = GdiObject<HBRUSH>;

// For icons the viewer owns; shared ones, as from LoadIcon, must not be put here.
struct IconDestroyer {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDestroyer>;

}  // namespace viewer

#endif
