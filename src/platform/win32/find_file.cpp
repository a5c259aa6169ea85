#include <windows.h>

#include "platform/platform.h"

namespace veneerkit::platform {

namespace {

class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    ~FindHandle() {
        if (valid()) FindClose(handle_);
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

}  // namespace

std::optional<std::uint64_t> FindFileSize(const std::u16string& path) {
    WIN32_FIND_DATAW found{};
    const FindHandle search(FindFirstFileW(reinterpret_cast<const wchar_t*>(path.c_str()), &found));
    if (!search.valid()) return std::nullopt;
    return static_cast<std::uint64_t>(found.nFileSizeHigh) << 32 | found.nFileSizeLow;
}

}  // namespace veneerkit::platform
