// One owner for every kind of Win32 handle: the handle type, the value that means "none" and the
// call that closes it make the kind, so that no early return can leak a handle of any of them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <utility>

namespace veneerkit::platform {

// Invalid is given as a number, as Windows writes INVALID_HANDLE_VALUE ((HANDLE)-1), which no
// template argument can hold as a pointer.
template <typename Handle, auto Close, std::intptr_t Invalid = 0>
class UniqueAny {
public:
    UniqueAny() = default;
    explicit UniqueAny(Handle handle) : handle_(handle) {}
    ~UniqueAny() { reset(); }
    UniqueAny(UniqueAny&& other) noexcept : handle_(other.release()) {}
    UniqueAny& operator=(UniqueAny&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    UniqueAny(const UniqueAny&) = delete;
    UniqueAny& operator=(const UniqueAny&) = delete;

    static Handle invalid() { return reinterpret_cast<Handle>(Invalid); }

    explicit operator bool() const { return handle_ != invalid(); }
    Handle get() const { return handle_; }
    // Hands the handle over to the caller, who closes it.
    [[nodiscard]] Handle release() { return std::exchange(handle_, invalid()); }
    void reset(Handle handle = invalid()) {
        const Handle old = std::exchange(handle_, handle);
        if (old != invalid()) Close(old);
    }

private:
    Handle handle_ = invalid();
};

// CreateFileW, FindFirstChangeNotificationW: INVALID_HANDLE_VALUE for none.
using UniqueFile = UniqueAny<HANDLE, &::CloseHandle, -1>;
// Events, processes, threads: null for none.
using UniqueHandle = UniqueAny<HANDLE, &::CloseHandle>;
// A search that FindFirstFileW or FindFirstFileExW began.
using UniqueFind = UniqueAny<HANDLE, &::FindClose, -1>;
using UniqueModule = UniqueAny<HMODULE, &::FreeLibrary>;
using UniqueBitmap = UniqueAny<HBITMAP, &::DeleteObject>;
using UniqueFont = UniqueAny<HFONT, &::DeleteObject>;
using UniqueBrush = UniqueAny<HBRUSH, &::DeleteObject>;
using UniqueIcon = UniqueAny<HICON, &::DestroyIcon>;

}  // namespace veneerkit::platform
