// Regular files: what tells two versions of one apart, and the one bounded read of a whole one,
// for the core, the store and the tool alike.
#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

namespace veneerkit::platform {

// What tells two versions of a file apart without reading it. A write changes it, unless the write
// falls into the same timestamp tick as the one before.
struct FileVersion {
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // last write, in the OS's own units
    std::int64_t changed = 0;   // last status change where the OS keeps one (it cannot be set back)
    std::uint64_t device = 0;   // where the OS names the file itself, so that a replaced file shows
    std::uint64_t inode = 0;

    bool operator==(const FileVersion& other) const {
        return size == other.size && modified == other.modified && changed == other.changed &&
               device == other.device && inode == other.inode;
    }
};

// The version of the regular file at path (taken up to its first NUL) as its folder entry tells it,
// without opening it; nothing when there is no such file.
std::optional<FileVersion> FindFileVersion(const std::u16string& path);
// The same for the folder at path (a trailing separator allowed): it changes when an entry is
// made, removed or renamed in the folder, not when a file in it is rewritten in place, and still
// differs when the folder's last write is set back afterwards (the change time is part of it).
// Nothing on Windows for a link or junction, whose entry tells nothing of the folder it leads to.
std::optional<FileVersion> FindFolderVersion(const std::u16string& path);

// A folder entry's state: whether it is there, and if so whether a folder and its version.
struct EntryVersion {
    bool exists = false;
    bool isFolder = false;
    FileVersion version;

    bool operator==(const EntryVersion& other) const {
        return exists == other.exists && isFolder == other.isFolder && version == other.version;
    }
};

// The state of what path names, through links; one that does not exist when path names nothing;
// nothing when that cannot be told (access denied, a device, a pipe, and on Windows a link, whose
// own entry tells nothing of what it leads to).
std::optional<EntryVersion> FindEntryVersion(const std::filesystem::path& path);

// Whether the last change of version lies a whole timestamp tick in the past, so that any change
// from now on will show in the version.
bool IsSettled(const FileVersion& version);

enum class ReadRefusal {
    notRegularFile,  // kind tells what is there instead
    tooLarge,
    cannotOpen,  // error tells why; also when nothing is there
    readError,   // error tells why
};

// What stands at a path that is no regular file. Windows tells a FIFO from a socket in no pipe.
enum class EntryKind { folder, fifo, pipe, device, socket, other };

struct RegularFileRead {
    std::string bytes;  // when read
    FileVersion version;
    // Whether the last write lay a whole timestamp tick before the read, so that any later write
    // will show in the version.
    bool settled = false;

    std::optional<ReadRefusal> refusal;  // when not read
    EntryKind kind = EntryKind::other;
    std::error_code error;  // in the OS's own terms
};

constexpr std::uint64_t kNoSizeLimit = std::numeric_limits<std::uint64_t>::max();

// The whole content of the regular file at path, when it holds at most limit bytes. What is there
// is looked at before it is opened, so that a device is never opened, and opened so that a FIFO
// swapped in meanwhile is refused, never waited on; links are followed. Read through one open, and
// read again while the file changed under the read, so that it is one version of the file; a file
// that kept changing through every attempt is a read error.
RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::uint64_t limit);
// The same for a path taken up to its first NUL; on POSIX a "\" stands for "/".
RegularFileRead ReadRegularFile(const std::u16string& path, std::uint64_t limit);

}  // namespace veneerkit::platform
