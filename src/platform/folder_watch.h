// Saved changes in a theme, as they happen: the viewer and the tool's watch both redraw on them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace veneerkit::platform {

// A watch's folders: the tree and the folders below it, breadth first, links left out, the first
// kMaxWatchedFolders found (a Windows thread waits on 64 handles at most, one its stop event).
inline constexpr std::size_t kMaxWatchedFolders = 62;
std::vector<std::filesystem::path> WatchedFolders(const std::filesystem::path& tree);

class FolderWatch {
public:
    using Changed = std::function<void()>;

    FolderWatch();
    ~FolderWatch();
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Stops any earlier watch, then calls changed on a worker thread of its own after each change
    // in WatchedFolders(tree) and each change of one of files (a file written, made, removed, or
    // renamed to or from its name, as editors save), so that the caller decides which thread
    // acts on it. Changes that come close together may be told once. False when nothing can be
    // watched.
    bool Start(const std::filesystem::path& tree, const std::vector<std::filesystem::path>& files,
               Changed changed);
    // Waits for the worker thread to end; changed is not called after.
    void Stop();

private:
    struct Watching;  // each OS's own
    std::unique_ptr<Watching> watching_;
};

}  // namespace veneerkit::platform
