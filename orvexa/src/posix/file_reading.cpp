#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "errno_error.h"
#include "store_system.h"

namespace orvexa {

int32_t ReadWholeFile(const std::filesystem::path& file, std::string& bytes) {
    bytes.clear();
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return ErrorFromErrno(errno);
    char buffer[65536];
    int32_t error = 0;
    for (;;) {
        const ssize_t count = read(fd, buffer, sizeof buffer);
        if (count > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            error = ErrorFromErrno(errno);
            break;
        }
    }
    close(fd);
    return error;
}

}  // namespace orvexa
