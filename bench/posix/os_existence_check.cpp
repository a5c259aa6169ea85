#include "os_existence_check.h"

#include <sys/stat.h>

#include "platform/utf8_text.h"

namespace veneerkit::bench {

OsExistenceCheck::OsExistenceCheck(const std::u16string& path)
    : narrow_(platform::EncodeUtf8(path)) {}

bool OsExistenceCheck::operator()() const {
    struct stat status {};
    return stat(narrow_.c_str(), &status) == 0;
}

}  // namespace veneerkit::bench
