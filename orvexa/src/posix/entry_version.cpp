/*
 * Takes a snapshot of a file's or folder's identity, size and times through stat, and judges from
 * the times whether its last change is old enough to trust the snapshot.
 */
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "store_system.h"

namespace orvexa {

namespace {

int64_t Nanoseconds(const timespec& time) {
    return static_cast<int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

}  // namespace

std::optional<EntryVersion> FindEntryVersion(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        // A missing entry is an answer of its own; nullopt covers a failed stat and special files.
        if (errno == ENOENT) return EntryVersion{};
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return std::nullopt;
    EntryVersion version;
    version.exists = true;
    version.isFolder = S_ISDIR(status.st_mode);
    version.size = static_cast<uint64_t>(status.st_size);
    version.modified = Nanoseconds(status.st_mtim);
    version.changed = Nanoseconds(status.st_ctim);
    version.device = static_cast<uint64_t>(status.st_dev);
    version.inode = static_cast<uint64_t>(status.st_ino);
    return version;
}

bool IsSettled(const EntryVersion& version) {
    if (!version.exists) return false;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // File systems that keep whole seconds get a wider margin.
    const bool coarse =
        version.modified % 1'000'000'000 == 0 && version.changed % 1'000'000'000 == 0;
    // A stamp of exactly 10 s counts as coarse: at 12.05 s it is unsettled, at 12.2 s settled. A
    // stamp in the future gives a negative age and stays unsettled.
    const int64_t margin = coarse ? 2'100'000'000 : 50'000'000;
    return Nanoseconds(now) - std::max(version.modified, version.changed) > margin;
}

}  // namespace orvexa
