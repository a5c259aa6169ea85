/*
 * Checks a path with one stat call, or with an open and close, on UTF-8 text encoded once in the
 * constructor to keep that cost out of each check.
 */
#include "os_existence_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/utf8_text.h"

namespace veneerkit::bench {

OsExistenceCheck::OsExistenceCheck(const std::u16string& path)
    : narrow_(platform::EncodeUtf8(path)) {}

bool OsExistenceCheck::operator()() const {
    struct stat status {};
    return stat(narrow_.c_str(), &status) == 0;
}

bool OsExistenceCheck::OpenAndClose() const {
    // O_PATH needs no read permission on the file itself.
    const int file = open(narrow_.c_str(), O_PATH | O_CLOEXEC);
    if (file < 0) return false;
    close(file);
    return true;
}

}  // namespace veneerkit::bench
