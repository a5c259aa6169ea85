#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <ctime>

#include "native_text.h"
#include "platform/platform.h"

namespace veneerkit::platform {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// A write changes the size, mtime or ctime; equal stamps around a read mean the read saw one
// version of the file.
bool SameVersion(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec &&
           a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ctim.tv_sec == b.st_ctim.tv_sec &&
           a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// Reads to the end of the file; false on a read error.
bool ReadAll(int file, std::string& bytes, std::size_t expected) {
    // One byte more than the file holds lets the read that finds its end land without growing.
    bytes.resize(expected + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(filled + 65536);
        const ssize_t count = read(file, bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return false;
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    bytes.resize(filled);
    return true;
}

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

// Whether a write during the read would have shown in the stamps: the last write must lie a
// whole timestamp tick before the read. Whole-second stamps get a wider margin.
bool IsSettled(const struct stat& status) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const bool coarse = status.st_mtim.tv_nsec == 0 && status.st_ctim.tv_nsec == 0;
    const std::int64_t margin = coarse ? 2'100'000'000 : 50'000'000;
    return Nanoseconds(now) - std::max(Nanoseconds(status.st_mtim), Nanoseconds(status.st_ctim)) > margin;
}

// A file rewritten without pause could keep every read from seeing one version; it then counts as
// unreadable rather than give a mix.
constexpr int kAttempts = 16;

FileVersion VersionOf(const struct stat& status) {
    FileVersion version;
    version.size = static_cast<std::uint64_t>(status.st_size);
    version.modified = Nanoseconds(status.st_mtim);
    version.changed = Nanoseconds(status.st_ctim);
    version.device = static_cast<std::uint64_t>(status.st_dev);
    version.inode = static_cast<std::uint64_t>(status.st_ino);
    return version;
}

std::string NativeFilePath(const std::u16string& path) {
    return ToNativePath(std::u16string_view(path).substr(0, path.find(u'\0')));
}

}  // namespace

std::optional<FileVersion> FindFileVersion(const std::u16string& path) {
    struct stat status {};
    if (stat(NativeFilePath(path).c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    return VersionOf(status);
}

std::optional<FileContent> ReadWholeFile(const std::u16string& path) {
    const FileDescriptor file(open(NativeFilePath(path).c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return std::nullopt;
    struct stat before {};
    if (fstat(file.get(), &before) != 0 || !S_ISREG(before.st_mode)) return std::nullopt;
    std::string bytes;
    std::string earlier;
    for (int attempt = 1;; ++attempt) {
        if (lseek(file.get(), 0, SEEK_SET) != 0) return std::nullopt;
        if (!ReadAll(file.get(), bytes, static_cast<std::size_t>(before.st_size))) return std::nullopt;
        struct stat after {};
        if (fstat(file.get(), &after) != 0) return std::nullopt;
        const bool unchanged = SameVersion(before, after) && bytes.size() == static_cast<std::size_t>(after.st_size);
        // A rewrite within the stamps' tick does not show in them; two reads alike then stand for
        // one version.
        const bool settled = IsSettled(after);
        if (unchanged && (settled || bytes == earlier)) return FileContent{std::move(bytes), VersionOf(after), settled};
        if (attempt == kAttempts) return std::nullopt;
        before = after;
        earlier.swap(bytes);
    }
}

}  // namespace veneerkit::platform
