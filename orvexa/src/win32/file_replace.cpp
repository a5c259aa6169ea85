#include <windows.h>

#include <algorithm>

#include "file_handle.h"
#include "store_system.h"

namespace orvexa {

namespace {

int32_t WriteAndFlush(const std::filesystem::path& temp, std::string_view bytes) {
    FileHandle handle(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) return static_cast<int32_t>(GetLastError());
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(handle.get(), bytes.data(), chunk, &written, nullptr))
            return static_cast<int32_t>(GetLastError());
        bytes.remove_prefix(written);
    }
    if (!FlushFileBuffers(handle.get())) return static_cast<int32_t>(GetLastError());
    if (!handle.Close()) return static_cast<int32_t>(GetLastError());
    return 0;
}

}  // namespace

int32_t ReplaceFileAtomically(const std::filesystem::path& temp,
                              const std::filesystem::path& target, std::string_view bytes) {
    // Windows refuses to replace a read-only file, and a user who marks the store so means it to
    // stay; Wine replaces it regardless, so the attribute is looked at first.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return ERROR_ACCESS_DENIED;
    int32_t error = WriteAndFlush(temp, bytes);
    // Write-through returns only once the rename is on disk.
    if (error == 0 && !MoveFileExW(temp.c_str(), target.c_str(),
                                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = static_cast<int32_t>(GetLastError());
    if (error != 0) DeleteFileW(temp.c_str());
    return error;
}

}  // namespace orvexa
