#include <windows.h>

#include "error_codes.h"
#include "file_handle.h"
#include "store_system.h"

namespace orvexa {

namespace {

int32_t ReadAtMost(HANDLE file, std::size_t maxBytes, std::string& bytes) {
    // Devices and pipes are no disk files, and neither is a folder, which backup semantics opened.
    BY_HANDLE_FILE_INFORMATION information{};
    if (GetFileType(file) != FILE_TYPE_DISK) return kBadFileType;
    if (!GetFileInformationByHandle(file, &information))
        return static_cast<int32_t>(GetLastError());
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return kBadFileType;
    const uint64_t size =
        (uint64_t{information.nFileSizeHigh} << 32) | uint64_t{information.nFileSizeLow};
    if (size > maxBytes) return kFileTooLarge;
    bytes.reserve(static_cast<std::size_t>(size));
    // The file may grow while it is read, so the limit holds for what is read, not the size seen.
    char buffer[65536];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &count, nullptr))
            return static_cast<int32_t>(GetLastError());
        if (count == 0) return kSuccess;
        if (count > maxBytes - bytes.size()) return kFileTooLarge;
        bytes.append(buffer, count);
    }
}

}  // namespace

int32_t ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    // Sharing delete lets a writer rename a new file over this one while it is being read.
    FileHandle handle(CreateFileW(file.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle.valid()) return static_cast<int32_t>(GetLastError());
    const int32_t error = ReadAtMost(handle.get(), maxBytes, bytes);
    if (error != kSuccess) bytes.clear();
    return error;
}

}  // namespace orvexa
