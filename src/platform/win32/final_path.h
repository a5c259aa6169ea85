#pragma once

#include <windows.h>

#include <optional>
#include <string>

namespace veneerkit::platform {

// The path of an open file or folder with every link and junction on the way resolved, its volume
// as a drive or share ("\\?\C:\..."); cheap, but Wine cannot give one longer than MAX_PATH.
std::optional<std::wstring> FinalPathOf(HANDLE handle);

}  // namespace veneerkit::platform
