// The folder operations an install's transaction rests on, each one step of the OS but the swap's
// two-rename form. Defined by posix/folder_moves.cpp or win32/folder_moves.cpp, chosen by the
// build, and by folder_swap_renames.cpp for what both share.
#pragma once

#include <filesystem>
#include <system_error>

namespace veneerkit::tool {

// Renames the folder from to to in one step, failing when anything is at to already.
std::error_code MoveFolderNoReplace(const std::filesystem::path& from,
                                    const std::filesystem::path& to);

// Puts the folder incoming at target, where a folder is, and gives that folder the path
// parking: in one step where the OS can exchange two names (Linux), else in two renames, so that
// for a moment target is empty and the old folder whole at parking. Nothing changes on failure.
std::error_code SwapFolderIn(const std::filesystem::path& incoming,
                             const std::filesystem::path& target,
                             const std::filesystem::path& parking);
// The same in two renames, for an OS or a file system that cannot exchange two names.
std::error_code SwapFolderInByRenames(const std::filesystem::path& incoming,
                                      const std::filesystem::path& target,
                                      const std::filesystem::path& parking);

// Whether path is a symbolic link, or on Windows any reparse point (a junction too), which a
// removal must delete itself and never enter.
bool IsLink(const std::filesystem::path& path);

}  // namespace veneerkit::tool
