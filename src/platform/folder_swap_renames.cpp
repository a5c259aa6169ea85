#include "platform/folders.h"

namespace veneerkit::platform {

std::error_code SwapFolderInByRenames(const std::filesystem::path& incoming,
                                      const std::filesystem::path& target,
                                      const std::filesystem::path& parking) {
    // The old folder is parked first, so that it is whole at every moment, and put back when the
    // new one cannot follow.
    if (const std::error_code error = MoveFolderNoReplace(target, parking)) return error;
    if (const std::error_code error = MoveFolderNoReplace(incoming, target)) {
        MoveFolderNoReplace(parking, target);
        return error;
    }
    return {};
}

}  // namespace veneerkit::platform
