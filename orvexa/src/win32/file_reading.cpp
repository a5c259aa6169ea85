#include <windows.h>

#include "file_handle.h"
#include "store_system.h"

namespace orvexa {

int32_t ReadWholeFile(const std::filesystem::path& file, std::string& bytes) {
    bytes.clear();
    // Sharing delete lets a writer rename a new file over this one while it is being read.
    FileHandle handle(CreateFileW(file.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!handle.valid()) return static_cast<int32_t>(GetLastError());
    char buffer[65536];
    for (;;) {
        DWORD count = 0;
        if (!ReadFile(handle.get(), buffer, sizeof buffer, &count, nullptr))
            return static_cast<int32_t>(GetLastError());
        if (count == 0) return 0;
        bytes.append(buffer, count);
    }
}

}  // namespace orvexa
