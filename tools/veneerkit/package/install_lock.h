// One install at a time per skins folder, so that two installs of the same display name cannot
// both find it free and both move a theme in.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>

#include "platform/file_lock.h"

namespace veneerkit::tool {

// The lock file's name, beside the real path of the skins folder (where install stages), never in
// the skins folder itself, where the catalogue would look at it. Not named as the temporary
// folders are (".veneerkit-..."), for it stays: removing it would let a later install lock a file
// of that name that an earlier one no longer holds.
inline constexpr const char* kInstallLockName = ".veneerkit.lock";

struct LockPatience {
    std::chrono::milliseconds most{std::chrono::seconds(60)};
    // Told once, with the lock file, when another holds the lock and the wait begins.
    std::function<void(const std::filesystem::path&)> waiting;
};

// Held from construction to destruction. Waits for another holder at most patience.most; a
// ToolError when it gives up, or when the lock file cannot serve (a link, a FIFO, a folder:
// anything but a regular file is refused, never followed or waited on).
class InstallLock {
public:
    InstallLock(const std::filesystem::path& skins, const LockPatience& patience);

private:
    std::optional<platform::FileLock> lock_;
};

}  // namespace veneerkit::tool
