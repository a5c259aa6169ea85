// The only door from the core to the operating system. Each backend folder defines these with the
// behaviour of the Windows functions named beside them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvexa/orvexa.h"

namespace veneerkit::platform {

// The separator of the paths that the library builds and returns: "\" on Windows, "/" on POSIX.
char16_t PathSeparator();

// A path as the OS takes it: on POSIX a "\" (as written in themes made on Windows) becomes "/".
std::u16string NativePath(std::u16string_view path);

// Full path of the host process's executable (GetModuleFileNameW(NULL)), however long; empty when
// it cannot be had.
std::u16string ExecutablePath();

// Entry names of FindFirstFileW/FindNextFileW on folder + "*", in the order they come ("." and
// ".." first, then by name ignoring case); nothing when the search cannot start.
std::optional<std::vector<std::u16string>> ListFolder(const std::u16string& folder);

bool IsDirectory(const std::u16string& path);  // PathIsDirectoryW
bool PathExists(const std::u16string& path);   // PathFileExistsW

// The path that a host opens to reach what path names, when that is a file or folder on disk (no
// device, FIFO or socket) whose real path, links resolved, lies inside the real path of folder
// (the current folder when empty); nothing otherwise. On Windows that is path as given; on POSIX
// path with "." and ".." resolved in its text, as Windows resolves them, so that the folder before
// a ".." need not exist.
std::optional<std::u16string> FindFileInside(const std::u16string& folder,
                                             const std::u16string& path);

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

// Whether the last change of version lies a whole timestamp tick in the past, so that any change
// from now on will show in the version.
bool IsSettled(const FileVersion& version);

struct FileContent {
    std::string bytes;
    FileVersion version;
    // Whether the last write lay a whole timestamp tick before the read, so that any later write
    // will show in the version.
    bool settled = false;
};

// The whole content of the regular file at path (taken up to its first NUL), read through one open
// and read again while the file changed under the read, so that it is one version of the file;
// nothing when it cannot be read, or when it kept changing through every attempt.
std::optional<FileContent> ReadWholeFile(const std::u16string& path);

// Text in the code page the Windows functions assume for a file without a byte order mark: the
// ANSI code page on Windows, UTF-8 on POSIX. Malformed input becomes U+FFFD, split into invalid
// parts as the Windows decoder splits them. The text has room for one unit more, which a parse
// may need for a closing NUL.
std::u16string DecodeAnsiCodePage(std::string_view bytes);

// A number drawn once per process, for the hash tables over names read from files: whoever writes
// a file cannot know it, so cannot choose names that all fall into one run of a table's slots.
std::uint64_t HashSeed();

// The settings store's calls, typed by the store's own header.
using StoreKey = orvexa_key;
struct SettingsStore {
#define ORVEXA_EXPORT(ordinal, name) decltype(&::name) name;
#include "orvexa/orvexa_exports.inc"
#undef ORVEXA_EXPORT
};

// Binds the settings store library at its first call; null when it cannot be loaded or lacks one
// of the calls. Later calls return the same answer.
const SettingsStore* BindSettingsStore();

}  // namespace veneerkit::platform
