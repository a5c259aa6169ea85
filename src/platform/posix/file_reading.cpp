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

EntryKind KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return EntryKind::folder;
    if (S_ISFIFO(mode)) return EntryKind::fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return EntryKind::device;
    if (S_ISSOCK(mode)) return EntryKind::socket;
    return EntryKind::other;
}

int Descriptor(std::intptr_t handle) {
    return static_cast<int>(handle);
}

}  // namespace

NativeName NativeFileName(const std::filesystem::path& path) {
    return path.native();
}

// A path that names no file on POSIX reads as the empty one, which opens nothing.
NativeName NativeFileName(const std::u16string& path) {
    return ToNativePath(std::u16string_view(path).substr(0, path.find(u'\0')))
        .value_or(std::string());
}

std::optional<FileVersion> FindFileVersion(const std::u16string& path) {
    struct stat status {};
    if (stat(NativeFileName(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    return VersionOf(status);
}

std::optional<FileVersion> FindFolderVersion(const std::u16string& path) {
    struct stat status {};
    if (stat(NativeFileName(path).c_str(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return VersionOf(status);
}

std::optional<EntryVersion> FindEntryVersion(const std::filesystem::path& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) return EntryVersion{};
        return std::nullopt;
    }
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return std::nullopt;
    return EntryVersion{true, S_ISDIR(status.st_mode), VersionOf(status)};
}

namespace {

// Looked at before it is opened, so that a device is never opened at all; and again once open, in
// case it was swapped since. Opened without blocking, which a regular file ignores, so that a FIFO
// swapped in meanwhile cannot stall the reader until a writer comes.
std::optional<RegularFileRead> Open(const NativeName& name, std::intptr_t& handle) {
    struct stat status {};
    if (stat(name.c_str(), &status) != 0)
        return Refusal(ReadRefusal::cannotOpen, EntryKind::other, OpenedFile::LastError());
    if (!S_ISREG(status.st_mode))
        return Refusal(ReadRefusal::notRegularFile, KindOf(status.st_mode), {});
    handle = open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (handle < 0)
        return Refusal(ReadRefusal::cannotOpen, EntryKind::other, OpenedFile::LastError());
    if (fstat(Descriptor(handle), &status) != 0)
        return Refusal(ReadRefusal::cannotOpen, EntryKind::other, OpenedFile::LastError());
    if (!S_ISREG(status.st_mode))
        return Refusal(ReadRefusal::notRegularFile, KindOf(status.st_mode), {});
    return std::nullopt;
}

}  // namespace

OpenedFile::OpenedFile(const NativeName& name) : handle_(-1), refusal_(Open(name, handle_)) {}

OpenedFile::~OpenedFile() {
    if (handle_ >= 0) close(Descriptor(handle_));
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

std::error_code OpenedFile::LastError() {
    return {errno, std::generic_category()};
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
