#include "os_existence_check.h"

#include <windows.h>

namespace veneerkit::bench {

OsExistenceCheck::OsExistenceCheck(const std::u16string& path) : wide_(path) {}

bool OsExistenceCheck::operator()() const {
    return GetFileAttributesW(reinterpret_cast<const wchar_t*>(wide_.c_str())) !=
           INVALID_FILE_ATTRIBUTES;
}

}  // namespace veneerkit::bench
