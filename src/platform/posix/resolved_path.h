// Paths resolved in their text, as Windows resolves them before it looks at the disk.
#pragma once

#include <optional>
#include <string>

namespace veneerkit::platform {

// The native path with "." and ".." resolved in its text, so that a missing folder before ".."
// does not matter, as on Windows; nothing for an empty path, wildcards or a lone surrogate that
// names no byte.
std::optional<std::string> ResolvedPath(const std::u16string& path);

}  // namespace veneerkit::platform
