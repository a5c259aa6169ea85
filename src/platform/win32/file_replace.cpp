#include "platform/file_replace.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/unique_handle.h"

namespace veneerkit::platform {

namespace {

std::error_code LastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

// A new file that nobody else has open: CREATE_NEW never opens what is there, links included.
UniqueFile CreateNewTemporary(const std::filesystem::path& folder, std::string (*newName)(),
                              std::filesystem::path& temp) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = folder / newName();
        UniqueFile file(CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return UniqueFile();
}

std::error_code WriteAndFlush(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return LastError();
        bytes.remove_prefix(written);
    }
    if (!FlushFileBuffers(file)) return LastError();
    return {};
}

}  // namespace

std::error_code ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                      std::string (*newName)()) {
    // Windows refuses to replace a read-only file, and a user who marks it so means it to stay;
    // Wine replaces it regardless, so the attribute is looked at first.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return {ERROR_ACCESS_DENIED, std::system_category()};
    std::filesystem::path temp;
    UniqueFile file = CreateNewTemporary(target.parent_path(), newName, temp);
    if (!file) return LastError();
    std::error_code error = WriteAndFlush(file.get(), bytes);
    if (!CloseHandle(file.release()) && !error) error = LastError();
    // Write-through returns only once the rename is on disk.
    if (!error && !MoveFileExW(temp.c_str(), target.c_str(),
                               MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        error = LastError();
    if (error) DeleteFileW(temp.c_str());
    return error;
}

}  // namespace veneerkit::platform
