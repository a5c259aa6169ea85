/*
 * Reads a theme file of limited size, turning away folders, pipes and devices with a reason.
 * Attributes are checked by name first, then type and size on the open handle, and the bytes go
 * through ReadUpTo last. Each failed system call becomes a result through LastError.
 */
#include "theme_files/theme_file_reader.h"

#include <windows.h>

#include "platform/win32/long_path.h"
#include "theme_files/bounded_read.h"

namespace veneerkit::tool {

namespace {

// Sole owner of the handle. Copying is deleted because two owners would close it twice.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

// Call it straight after the failing call, before another system call can replace the thread's
// error code.
ThemeFileBytes LastError() {
    return Failed(std::error_code(static_cast<int>(GetLastError()), std::system_category()));
}

}  // namespace

ThemeFileBytes ReadThemeFile(const std::filesystem::path& path, std::uintmax_t limit) {
    const std::wstring name = platform::LongPathForm(path.u16string());
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) return LastError();
    // Checked before opening, since CreateFileW without backup semantics refuses a folder with a
    // mere access error.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return NotRegular("a folder");
    const Handle file(CreateFileW(name.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return LastError();
    switch (GetFileType(file.get())) {
        case FILE_TYPE_DISK:
            break;
        case FILE_TYPE_PIPE:
            return NotRegular("a pipe");
        case FILE_TYPE_CHAR:
            return NotRegular("a device");
        default:
            return NotRegular("something else");
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return LastError();
    // Others may still write to the file, so ReadUpTo gets the limit too.
    if (static_cast<std::uintmax_t>(size.QuadPart) > limit) return TooLarge(limit);
    return ReadUpTo(
        limit,
        [&](char* into, std::size_t most) {
            // Success with a count of 0 means the end of the file; an empty optional means
            // failure.
            DWORD count = 0;
            if (!ReadFile(file.get(), into, static_cast<DWORD>(most), &count, nullptr))
                return std::optional<std::size_t>();
            return std::optional<std::size_t>(count);
        },
        LastError);
}

}  // namespace veneerkit::tool
