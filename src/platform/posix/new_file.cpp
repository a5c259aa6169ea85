/*
 * Creates a file and writes it through one descriptor, held in handle_ until Close or the
 * destructor releases it. A negative handle_ means nothing is open, so Append and Close need a
 * constructor that reported no error.
 */
#include "platform/new_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace veneerkit::platform {

namespace {

std::error_code LastError() {
    return {errno, std::generic_category()};
}

}  // namespace

NewFile::NewFile(const std::filesystem::path& path, std::error_code& error) {
    // O_EXCL fails on any name there, a link too, which it never follows.
    handle_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    error = handle_ < 0 ? LastError() : std::error_code();
}

NewFile::~NewFile() {
    if (handle_ >= 0) ::close(static_cast<int>(handle_));
}

std::error_code NewFile::Append(std::string_view bytes) {
    // A write may take only part: 10 bytes with 4 taken leave 6 for the next round.
    while (!bytes.empty()) {
        const ssize_t written = ::write(static_cast<int>(handle_), bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return LastError();
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

std::error_code NewFile::Close() {
    const int closed = ::close(static_cast<int>(handle_));
    // Cleared even when close fails, so that the destructor does not close the number again.
    handle_ = -1;
    return closed != 0 ? LastError() : std::error_code();
}

}  // namespace veneerkit::platform
