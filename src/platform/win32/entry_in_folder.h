#pragma once

#include <windows.h>

#include <filesystem>

namespace veneerkit::platform {

// Whether the open file or folder is a disk entry at its own name in its folder: no device or
// pipe, no reparse point (a link on Windows), and, since Wine shows a Unix link as the file it
// points to, with a final path that lies in the folder.
bool IsEntryInFolder(HANDLE entry, const std::filesystem::path& name);
// Whether the open entry's final path is its folder's final path and its name: false for a link
// on the way, the entry itself too, whatever its attributes say.
bool IsAtItsOwnPath(HANDLE entry, const std::filesystem::path& name);

}  // namespace veneerkit::platform
