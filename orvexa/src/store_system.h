#pragma once

#include <cstddef>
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

// The whole file, through links; 2 (or 3) when it or its folder does not exist, 222 when it is
// not a regular file (a folder, device or pipe, which is never waited on), 223 when it holds more
// than maxBytes.
int32_t ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes);

// What tells two states of a folder entry apart without opening it. A change to the entry
// changes it, unless the change falls into the same timestamp tick as the one before.
struct EntryVersion {
    bool exists = false;
    bool isFolder = false;
    uint64_t size = 0;
    int64_t modified = 0;  // last write, in the OS's own units
    int64_t changed = 0;   // last status change where the OS keeps one (it cannot be set back)
    uint64_t device = 0;   // where the OS names the entry itself, so that a replaced one shows
    uint64_t inode = 0;

    bool operator==(const EntryVersion& other) const {
        return exists == other.exists && isFolder == other.isFolder && size == other.size &&
               modified == other.modified && changed == other.changed && device == other.device &&
               inode == other.inode;
    }
};

// The version of what path names, through links, as its folder entry tells it; one that does not
// exist when path names nothing; none when that cannot be told (access denied, a device).
// A folder's version changes when an entry is made, removed or renamed in it.
std::optional<EntryVersion> FindEntryVersion(const std::filesystem::path& path);

// Whether the last change of an existing entry lies a whole timestamp tick in the past, so that
// any change from now on will show in its version.
bool IsSettled(const EntryVersion& version);

// Writes the bytes to a file of a fresh temporary name (see temporary_name.h) beside `target`,
// made new so that no link planted there is followed, flushes them to disk, renames the file over
// `target` and flushes the folder entry, so that `target` holds either its old or its new bytes,
// whatever happens.
int32_t ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// Removes every entry of the folder with a temporary name (see temporary_name.h) that is no
// folder; a link is removed, never followed. Only the holder of the exclusive lock writes
// temporary files, so under that lock every one there was left by a writer that died.
void RemoveLeftTemporaries(const std::filesystem::path& folder);

// Renames a file to a name that is not yet taken; 183 when it is taken. On Windows, 5 for an entry
// that cannot be moved without moving what lies outside the folder, or at all (a device or pipe).
int32_t MoveAside(const std::filesystem::path& from, const std::filesystem::path& to);

enum class LockMode { Shared, Exclusive };

// A lock on a lock file, held across processes from construction to destruction.
class StoreLock {
public:
    // Waits for the lock, making the lock file when the folder allows it. A lock file that is
    // anything but a regular file in the folder itself, such as a link, is refused with 5.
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
