/*
 * Lists a tree's folders by using the result vector as its own breadth-first queue, so folders
 * nearer the root come first when the limit cuts the walk short.
 */
#include "platform/folder_watch.h"

#include <system_error>

#include "platform/folders.h"

namespace veneerkit::platform {

std::vector<std::filesystem::path> WatchedFolders(const std::filesystem::path& tree) {
    std::vector<std::filesystem::path> folders{tree};
    // Goes by index, since push_back may move the elements during the walk.
    for (std::size_t next = 0; next < folders.size() && folders.size() < kMaxWatchedFolders;
         ++next) {
        std::error_code error;
        std::filesystem::directory_iterator entries(folders[next], error);
        for (; !error && entries != std::filesystem::directory_iterator() &&
               folders.size() < kMaxWatchedFolders;
             entries.increment(error)) {
            const std::filesystem::path& path = entries->path();
            std::error_code statusError;
            // Entering links could loop forever through one that leads back to a parent; an entry
            // whose status cannot be read is skipped too.
            if (!entries->is_directory(statusError) || IsLink(path)) continue;
            folders.push_back(path);
        }
    }
    return folders;
}

}  // namespace veneerkit::platform
