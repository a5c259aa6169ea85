// A FindFirstFileW search, closed with FindClose however its user returns.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace veneerkit::platform {

struct FindCloser {
    void operator()(HANDLE find) const { FindClose(find); }
};
using UniqueFind = std::unique_ptr<std::remove_pointer_t<HANDLE>, FindCloser>;

// Starts the search; an empty handle when FindFirstFileW finds nothing.
inline UniqueFind FindFirst(const std::wstring& pattern, WIN32_FIND_DATAW& data) {
    HANDLE first = FindFirstFileW(pattern.c_str(), &data);
    return UniqueFind(first == INVALID_HANDLE_VALUE ? nullptr : first);
}

}  // namespace veneerkit::platform
