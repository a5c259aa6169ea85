#include <windows.h>

#include <algorithm>

#include "file_handle.h"
#include "store_system.h"
#include "temporary_name.h"

namespace orvexa {

namespace {

// A new file that nobody else has open: CREATE_NEW never opens what is there, links included.
HANDLE CreateNewTemporary(const std::filesystem::path& folder, std::filesystem::path& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / NewTemporaryName();
        const HANDLE handle = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return handle;
    }
    return INVALID_HANDLE_VALUE;
}

int32_t WriteAndFlush(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr))
            return static_cast<int32_t>(GetLastError());
        bytes.remove_prefix(written);
    }
    if (!FlushFileBuffers(file)) return static_cast<int32_t>(GetLastError());
    return 0;
}

}  // namespace

int32_t ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes) {
    // Windows refuses to replace a read-only file, and a user who marks the store so means it to
    // stay; Wine replaces it regardless, so the attribute is looked at first.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return ERROR_ACCESS_DENIED;
    std::filesystem::path temp;
    FileHandle handle(CreateNewTemporary(target.parent_path(), temp));
    if (!handle.valid()) return static_cast<int32_t>(GetLastError());
    int32_t error = WriteAndFlush(handle.get(), bytes);
    if (!handle.Close() && error == 0) error = static_cast<int32_t>(GetLastError());
    // Write-through returns only once the rename is on disk.
    if (error == 0 && !MoveFileExW(temp.c_str(), target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = static_cast<int32_t>(GetLastError());
    if (error != 0) DeleteFileW(temp.c_str());
    return error;
}

}  // namespace orvexa
