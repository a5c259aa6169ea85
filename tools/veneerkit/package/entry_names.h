// Which entry names a theme package may hold: relative paths that mean the same file on Windows
// and POSIX and stay inside the folder they are unpacked into.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veneerkit::tool {

struct NameFault {
    const char* rule;
    std::string message;
};

// The first rule the name breaks, if any. A folder's name ends in one "/", which is not a fault.
std::optional<NameFault> CheckEntryName(std::string_view name);

// The name as Windows compares names: letters of the common scripts in one case, so that two
// names that are one file there fold alike. Takes valid UTF-8.
std::u16string FoldNameCase(std::string_view name);

}  // namespace veneerkit::tool
