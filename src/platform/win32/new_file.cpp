/*
 * Creates a file that must not exist yet, writes to it in order and closes it, with failures given
 * as error codes. Append needs a constructor that reported no error and no Close before it. Close
 * reports a failure that the destructor would drop.
 */
#include "platform/new_file.h"

#include <windows.h>

#include "platform/win32/long_path.h"

namespace veneerkit::platform {

namespace {

std::error_code LastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

HANDLE HandleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

}  // namespace

NewFile::NewFile(const std::filesystem::path& path, std::error_code& error) {
    // CREATE_NEW fails on any name there, whatever folds to it, and on a reparse point too.
    const HANDLE file = CreateFileW(LongPathForm(path.u16string()).c_str(), GENERIC_WRITE, 0,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    handle_ = reinterpret_cast<std::intptr_t>(file);
    if (file != INVALID_HANDLE_VALUE) {
        error = {};
        return;
    }
    const DWORD code = GetLastError();
    // Two Windows codes mean a taken name; callers get one portable code for both.
    error = code == ERROR_FILE_EXISTS || code == ERROR_ALREADY_EXISTS
                ? std::make_error_code(std::errc::file_exists)
                : std::error_code(static_cast<int>(code), std::system_category());
}

NewFile::~NewFile() {
    if (HandleOf(handle_) != INVALID_HANDLE_VALUE) CloseHandle(HandleOf(handle_));
}

std::error_code NewFile::Append(std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile counts in a DWORD, so large input goes in pieces of at most 1 GiB: 2.5 GiB
        // takes writes of 1, 1 and 0.5.
        const DWORD chunk = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(bytes.size());
        DWORD written = 0;
        if (!WriteFile(HandleOf(handle_), bytes.data(), chunk, &written, nullptr))
            return LastError();
        bytes.remove_prefix(written);
    }
    return {};
}

std::error_code NewFile::Close() {
    const bool closed = CloseHandle(HandleOf(handle_)) != 0;
    // Marks the handle as gone, so the destructor does not close it twice.
    handle_ = reinterpret_cast<std::intptr_t>(INVALID_HANDLE_VALUE);
    return closed ? std::error_code() : LastError();
}

}  // namespace veneerkit::platform
