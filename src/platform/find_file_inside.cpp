/*
 * Locates the folder, then checks the path against it; an unreachable folder, a missing path and a
 * path outside all give the same empty answer.
 */
#include "platform/file_inside.h"

namespace veneerkit::platform {

std::optional<std::u16string> FindFileInside(const std::u16string& folder,
                                             const std::u16string& path) {
    const std::shared_ptr<const FolderPlace> place = LocateFolder(folder);
    if (!place) return std::nullopt;
    std::optional<FileCheck> check = CheckFileInside(*place, path);
    if (!check || !check->inside) return std::nullopt;
    return std::move(check->path);
}

}  // namespace veneerkit::platform
