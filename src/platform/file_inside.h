// Whether a path names a file or folder that a host may be given as lying inside a folder: on
// disk (no device, FIFO or socket), its real path, links resolved, inside the folder's real path.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace veneerkit::platform {

// A folder's real location, found once so that many checks below it need not find it again;
// defined by each backend.
struct FolderPlace;

// Nothing when the folder (the current folder when empty) cannot be reached.
std::shared_ptr<const FolderPlace> LocateFolder(const std::u16string& folder);

// What a check of one path found, and what its existence check showed of the file there: enough
// for a later existence check to tell that file from another put in its place.
struct FileCheck {
    // What a host opens: on Windows the path as given; on POSIX the path with "." and ".."
    // resolved in its text, as Windows resolves them, so that the folder before a ".." need not
    // exist.
    std::u16string path;
    bool inside = false;
    std::array<std::uint64_t, 4> stamp{};
};

// Nothing when nothing is at path.
std::optional<FileCheck> CheckFileInside(const FolderPlace& folder, const std::u16string& path);

// One existence check: whether the file that check found is still at its path, unchanged.
bool StillInPlace(const FileCheck& check);

// The path a host opens to reach what path names, when that lies inside folder (the current
// folder when empty); nothing otherwise.
std::optional<std::u16string> FindFileInside(const std::u16string& folder,
                                             const std::u16string& path);

}  // namespace veneerkit::platform
