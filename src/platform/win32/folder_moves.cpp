#include <windows.h>

#include "platform/folders.h"

namespace veneerkit::platform {

namespace {

std::error_code LastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

}  // namespace

std::error_code MoveFolderNoReplace(const std::filesystem::path& from,
                                    const std::filesystem::path& to) {
    // Without MOVEFILE_REPLACE_EXISTING the move fails when anything is at to.
    if (MoveFileExW(from.c_str(), to.c_str(), 0)) return {};
    return LastError();
}

std::error_code SwapFolderIn(const std::filesystem::path& incoming,
                             const std::filesystem::path& target,
                             const std::filesystem::path& parking) {
    // Windows has no exchange of two folder names.
    return SwapFolderInByRenames(incoming, target, parking);
}

bool IsLink(const std::filesystem::path& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

}  // namespace veneerkit::platform
