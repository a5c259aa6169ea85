#include "theme_files/theme_file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "theme_files/bounded_read.h"

namespace veneerkit::tool {

namespace {

class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

ThemeFileBytes LastError() {
    return Failed(std::error_code(errno, std::generic_category()));
}

std::optional<ThemeFileBytes> Refusal(const struct stat& status, std::uintmax_t limit) {
    const mode_t mode = status.st_mode;
    if (S_ISREG(mode)) {
        if (static_cast<std::uintmax_t>(status.st_size) > limit) return TooLarge(limit);
        return std::nullopt;
    }
    if (S_ISDIR(mode)) return NotRegular("a folder");
    if (S_ISFIFO(mode)) return NotRegular("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode)) return NotRegular("a device");
    if (S_ISSOCK(mode)) return NotRegular("a socket");
    return NotRegular("something else");
}

}  // namespace

ThemeFileBytes ReadThemeFile(const std::filesystem::path& path, std::uintmax_t limit) {
    // Looked at before it is opened, so that a device is never opened at all; and again once
    // open, in case it was swapped since.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return LastError();
    if (auto refused = Refusal(status, limit)) return std::move(*refused);
    // Without blocking, so that a FIFO swapped in meanwhile does not wait for a writer.
    const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return LastError();
    if (fstat(file.get(), &status) != 0) return LastError();
    if (auto refused = Refusal(status, limit)) return std::move(*refused);
    return ReadUpTo(
        limit,
        [&](char* into, std::size_t most) {
            for (;;) {
                const ssize_t count = ::read(file.get(), into, most);
                if (count >= 0) return std::optional<std::size_t>(static_cast<std::size_t>(count));
                if (errno != EINTR) return std::optional<std::size_t>();
            }
        },
        LastError);
}

}  // namespace veneerkit::tool
