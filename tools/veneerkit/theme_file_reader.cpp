#include "theme_file_reader.h"

#include <algorithm>
#include <system_error>
#include <utility>

#if defined(_WIN32)
#include <windows.h>

#include "platform/win32/long_path.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace veneerkit::tool {

namespace {

ThemeFileBytes Refused(RefusalKind kind, std::string reason) {
    return ThemeFileBytes{{}, ReadRefusal{kind, std::move(reason)}};
}

ThemeFileBytes NotRegular(const char* what) {
    return Refused(RefusalKind::notRegularFile, std::string(what) + ", not a regular file");
}

ThemeFileBytes TooLarge(std::uintmax_t limit) {
    return Refused(RefusalKind::tooLarge, "larger than " + std::to_string(limit >> 20) + " MB");
}

ThemeFileBytes Failed(const std::error_code& error) {
    return Refused(RefusalKind::failed, error.message());
}

// The failure of the OS call made last.
ThemeFileBytes LastError();

// Up to one byte past the limit, so that a file that grew after its size was asked is caught
// too. readChunk fills at most the given count and gives what it read, 0 at the end, or nothing
// on an error.
template <typename ReadChunk>
ThemeFileBytes ReadUpTo(std::uintmax_t limit, ReadChunk readChunk) {
    ThemeFileBytes read;
    char buffer[64 * 1024];
    while (read.bytes.size() <= limit) {
        const std::optional<std::size_t> count = readChunk(buffer, sizeof buffer);
        if (!count) return LastError();
        if (*count == 0) return read;
        read.bytes.append(buffer, *count);
    }
    return TooLarge(limit);
}

#if defined(_WIN32)

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

ThemeFileBytes LastError() {
    return Failed(std::error_code(static_cast<int>(GetLastError()), std::system_category()));
}

}  // namespace

ThemeFileBytes ReadThemeFile(const std::filesystem::path& path, std::uintmax_t limit) {
    const std::wstring name = platform::LongPathForm(path.u16string());
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &data)) return LastError();
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return NotRegular("a folder");
    const Handle file(CreateFileW(name.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) return LastError();
    switch (GetFileType(file.get())) {
        case FILE_TYPE_DISK:
            break;
        case FILE_TYPE_PIPE:
            return NotRegular("a pipe");
        case FILE_TYPE_CHAR:
            return NotRegular("a device");
        default:
            return NotRegular("something else");
    }
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size)) return LastError();
    if (static_cast<std::uintmax_t>(size.QuadPart) > limit) return TooLarge(limit);
    return ReadUpTo(limit, [&](char* into, std::size_t most) {
        DWORD count = 0;
        if (!ReadFile(file.get(), into, static_cast<DWORD>(most), &count, nullptr))
            return std::optional<std::size_t>();
        return std::optional<std::size_t>(count);
    });
}

#else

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
    return ReadUpTo(limit, [&](char* into, std::size_t most) {
        for (;;) {
            const ssize_t count = ::read(file.get(), into, most);
            if (count >= 0) return std::optional<std::size_t>(static_cast<std::size_t>(count));
            if (errno != EINTR) return std::optional<std::size_t>();
        }
    });
}

#endif

}  // namespace veneerkit::tool
