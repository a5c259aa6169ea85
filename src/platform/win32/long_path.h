// Paths handed to the Windows file functions in the long-path form, so that a host installed
// deeper than MAX_PATH (260 units) still reaches its files.
#pragma once

#include <string>

namespace veneerkit::platform {

// path made absolute and normalised (GetFullPathNameW: "/" becomes "\", "." and ".." segments
// are resolved, as the functions do for an ordinary path), then prefixed: "\\?\" for a drive
// path, "\\?\UNC\" for a \\server\share path. A path already in that form, a device path, an
// empty path or one GetFullPathNameW rejects is returned as given.
std::wstring LongPathForm(const std::u16string& path);

// The ordinary form of a long-path form ("\\?\C:\x" gives "C:\x", "\\?\UNC\s\x" gives "\\s\x"), for
// paths the library hands back; any other path is returned as given.
std::u16string OrdinaryPathForm(std::u16string path);

}  // namespace veneerkit::platform
