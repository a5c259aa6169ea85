/*
 * Reads a whole file in one pass into a string sized from fstat, on a path encoded to UTF-8 once
 * in the constructor.
 */
#include "os_file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/utf8_text.h"

namespace veneerkit::bench {

OsFileRead::OsFileRead(const std::u16string& path) : narrow_(platform::EncodeUtf8(path)) {}

std::string OsFileRead::operator()() const {
    const int file = open(narrow_.c_str(), O_RDONLY);
    if (file < 0) return {};
    struct stat status {};
    fstat(file, &status);
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = read(file, bytes.data() + filled, bytes.size() - filled);
        // read may deliver less than asked, hence the loop; 0 or an error ends it, and resize then
        // drops the unfilled tail.
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    close(file);
    bytes.resize(filled);
    return bytes;
}

}  // namespace veneerkit::bench
