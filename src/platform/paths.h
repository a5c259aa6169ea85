// Paths as the OS spells them.
#pragma once

#include <string>
#include <string_view>

namespace veneerkit::platform {

// The separator of the paths that the library builds and returns: "\" on Windows, "/" on POSIX.
char16_t PathSeparator();

// A path as the OS takes it: on POSIX a "\" (as written in themes made on Windows) becomes "/".
std::u16string NativePath(std::u16string_view path);

// Full path of the host process's executable (GetModuleFileNameW(NULL)), however long; empty when
// it cannot be had.
std::u16string ExecutablePath();

}  // namespace veneerkit::platform
