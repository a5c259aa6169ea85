#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The operating-system services behind the store file, defined once in posix/ and once in win32/.
// Every function returns 0 or the Windows error code of the failure.
namespace orvexa {

// The folder of the user's store: ORVEXA_HOME when set, else %APPDATA%\Orvexa on Windows and
// $XDG_CONFIG_HOME/orvexa or ~/.config/orvexa elsewhere; none when no such folder can be named.
std::optional<std::filesystem::path> StoreFolder();

// The folder and the folders above it, made where missing.
int32_t MakeFolders(const std::filesystem::path& folder);

// The whole file; 2 (or 3) when it or its folder does not exist.
int32_t ReadWholeFile(const std::filesystem::path& file, std::string& bytes);

// Writes the bytes to `temp`, flushes them to disk, renames `temp` over `target` and flushes the
// folder entry, so that `target` holds either its old or its new bytes, whatever happens.
int32_t ReplaceFileAtomically(const std::filesystem::path& temp,
                              const std::filesystem::path& target, std::string_view bytes);

// Renames a file to a name that is not yet taken; 183 when it is taken.
int32_t MoveAside(const std::filesystem::path& from, const std::filesystem::path& to);

enum class LockMode { Shared, Exclusive };

// A lock on a lock file, held across processes from construction to destruction.
class StoreLock {
public:
    // Waits for the lock, making the lock file when the folder allows it.
    StoreLock(const std::filesystem::path& lockFile, LockMode mode);
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // 0 while the lock is held.
    int32_t error() const { return error_; }

private:
    intptr_t handle_ = -1;
    int32_t error_ = 0;
};

}  // namespace orvexa
