#pragma once

#include <windows.h>

#include <filesystem>

namespace veneerkit::platform {

// Whether the open file or folder is a disk entry at its own name in its folder: no device or
// pipe, no reparse point (a link on Windows), and, since Wine shows a Unix link as the file it
// points to, with a final path that lies in the folder.
bool IsEntryInFolder(HANDLE entry, const std::filesystem::path& name);

}  // namespace veneerkit::platform
