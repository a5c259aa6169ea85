// Folders and the entries in them, for the store's files and the tool's theme installs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace veneerkit::platform {

using NameMatcher = bool (*)(std::basic_string_view<std::filesystem::path::value_type> name);

// The folder and the folders above it, made where missing; a file where a folder should be is a
// path that is not found.
std::error_code MakeFolders(const std::filesystem::path& folder);

// Removes every entry of the folder that is no folder and whose name matches; a link is removed,
// never followed.
void RemoveFilesMatching(const std::filesystem::path& folder, NameMatcher matches);

// Renames a file to a name that nobody but the caller makes, failing with "already exists" when
// it is taken. On Windows, access is denied to an entry that cannot be moved without moving what
// lies outside the folder, or at all (a device or pipe).
std::error_code MoveFileAside(const std::filesystem::path& from, const std::filesystem::path& to);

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

// Whether path is a symbolic link, or on Windows any reparse point (a junction too) or an entry
// whose real path is not its folder's real path and its name (Wine shows a Unix link as what it
// leads to), which a removal must delete itself and never enter.
bool IsLink(const std::filesystem::path& path);
// Whether the link at path can be deleted without what it leads to: always on POSIX and for a
// Windows reparse point; never for the Unix links that Wine shows, whose deletion deletes their
// target instead.
bool CanDeleteLinkItself(const std::filesystem::path& link);
// Deletes the link itself, never what it leads to; access is denied where CanDeleteLinkItself
// says no.
std::error_code DeleteLink(const std::filesystem::path& link);

// The path with every link on the way resolved; nothing when it cannot be had.
std::optional<std::filesystem::path> RealPath(const std::filesystem::path& path);

// An entry's name as UTF-8, and whether it is text at all: a POSIX name that is not UTF-8, or a
// Windows name with a lone surrogate, is not, and each byte (unit) of it that is no text is
// written "\x" and two (four) hex digits.
struct EntryName {
    std::string utf8;
    bool text = true;
};
EntryName EntryNameOf(const std::filesystem::path& name);

}  // namespace veneerkit::platform
