#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "native_text.h"
#include "platform/opened_file.h"

namespace veneerkit::platform {

namespace {

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// A write changes the size, mtime or ctime, and nothing can set ctime back; a replaced file has
// another inode.
FileVersion VersionOf(const struct stat& status) {
    FileVersion version;
    version.size = static_cast<std::uint64_t>(status.st_size);
    version.modified = Nanoseconds(status.st_mtim);
    version.changed = Nanoseconds(status.st_ctim);
    version.device = static_cast<std::uint64_t>(status.st_dev);
    version.inode = static_cast<std::uint64_t>(status.st_ino);
    return version;
}

// A path that names no file on POSIX reads as the empty one, which opens nothing.
std::string NativeFilePath(const std::u16string& path) {
    return ToNativePath(std::u16string_view(path).substr(0, path.find(u'\0')))
        .value_or(std::string());
}

int Descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

}  // namespace

std::optional<FileVersion> FindFileVersion(const std::u16string& path) {
    struct stat status {};
    if (stat(NativeFilePath(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return VersionOf(status);
}

std::optional<FileVersion> FindFolderVersion(const std::u16string& path) {
    struct stat status {};
    if (stat(NativeFilePath(path).c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return VersionOf(status);
}

// Without blocking, which a regular file ignores, so that a FIFO in a theme cannot stall the host
// until a writer comes: it is refused as no regular file.
OpenedFile::OpenedFile(const std::u16string& path)
    : handle_(open(NativeFilePath(path).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}

OpenedFile::~OpenedFile() {
    if (isOpen()) close(Descriptor(handle_));
}

bool OpenedFile::isOpen() const {
    return handle_ >= 0;
}

bool OpenedFile::Version(FileVersion& version) const {
    struct stat status {};
    if (fstat(Descriptor(handle_), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    version = VersionOf(status);
    return true;
}

bool OpenedFile::Read(char* into, std::size_t most, std::size_t& count) {
    for (;;) {
        const ssize_t read = ::read(Descriptor(handle_), into, most);
        if (read < 0 && errno == EINTR) continue;
        if (read < 0) return false;
        count = static_cast<std::size_t>(read);
        return true;
    }
}

bool OpenedFile::Rewind() {
    return lseek(Descriptor(handle_), 0, SEEK_SET) == 0;
}

bool IsSettled(const FileVersion& version) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // File systems that keep whole seconds get a wider margin.
    const bool coarse =
        version.modified % 1'000'000'000 == 0 && version.changed % 1'000'000'000 == 0;
    const std::int64_t margin = coarse ? 2'100'000'000 : 50'000'000;
    return Nanoseconds(now) - std::max(version.modified, version.changed) > margin;
}

}  // namespace veneerkit::platform
