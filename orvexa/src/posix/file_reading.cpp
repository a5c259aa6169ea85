#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "errno_error.h"
#include "error_codes.h"
#include "store_system.h"

namespace orvexa {

namespace {

int32_t ReadAtMost(int fd, std::size_t maxBytes, std::string& bytes) {
    struct stat status {};
    if (fstat(fd, &status) != 0) return ErrorFromErrno(errno);
    if (!S_ISREG(status.st_mode)) return kBadFileType;
    if (static_cast<uint64_t>(status.st_size) > maxBytes) return kFileTooLarge;
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    // The file may grow while it is read, so the limit holds for what is read, not what fstat saw.
    char buffer[65536];
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count > 0) {
            if (static_cast<std::size_t>(count) > maxBytes - bytes.size()) return kFileTooLarge;
            bytes.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            return kSuccess;
        } else if (errno != EINTR) {
            return ErrorFromErrno(errno);
        }
    }
}

}  // namespace

int32_t ReadWholeFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& bytes) {
    bytes.clear();
    // Non-blocking, so that a pipe or device at the name is looked at and never waited on.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return ErrorFromErrno(errno);
    const int32_t error = ReadAtMost(fd, maxBytes, bytes);
    close(fd);
    if (error != kSuccess) bytes.clear();
    return error;
}

}  // namespace orvexa
