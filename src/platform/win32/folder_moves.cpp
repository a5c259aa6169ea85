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

}  // namespace veneerkit::platform
