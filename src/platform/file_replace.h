#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace veneerkit::platform {

// Writes the bytes to a file of a fresh name from newName beside target, made new so that no link
// planted there is followed, flushes them to disk, renames the file over target and flushes the
// folder entry, so that target holds either its old or its new bytes, whatever happens. A
// read-only target stays as it is: access is denied. On POSIX the new file has the permissions of
// the regular file it replaces, else only its owner's.
std::error_code ReplaceFileAtomically(const std::filesystem::path& target, std::string_view bytes,
                                      std::string (*newName)());

}  // namespace veneerkit::platform
