#include "package/install_lock.h"

#include <thread>

#include "platform/folders.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

InstallLock::InstallLock(const std::filesystem::path& skins, const LockPatience& patience) {
    // Where the staging folders go, so that every path to one skins folder takes the same lock.
    const std::filesystem::path lockFile =
        platform::RealPath(skins).value_or(skins).parent_path() / kInstallLockName;
    const auto giveUpAt = std::chrono::steady_clock::now() + patience.most;
    for (bool told = false;; told = true) {
        lock_.emplace(lockFile, platform::LockMode::Exclusive, platform::LockWait::never);
        if (!lock_->busy()) break;
        if (std::chrono::steady_clock::now() >= giveUpAt)
            throw ToolError(kExitNegative,
                            "gave up after " + std::to_string(patience.most.count() / 1000) +
                                " s waiting for another install, which holds " +
                                Quoted(lockFile.u16string()) + " (--wait sets how long to wait)");
        if (!told && patience.waiting) patience.waiting(lockFile);
        // Neither flock nor LockFileEx takes a time-out, so a bounded wait polls.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (lock_->error())
        throw ToolError(kExitUsage, "cannot take the install lock " + Quoted(lockFile.u16string()) +
                                        ": " + lock_->error().message() +
                                        " (it must be a regular file, never a link)");
}

}  // namespace veneerkit::tool
