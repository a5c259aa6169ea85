// The door from the core to the operating system: the services only the core uses, and those it
// shares with the store and the tool. Each backend folder defines these with the behaviour of the
// Windows functions named beside them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orvexa/orvexa.h"
#include "platform/file_inside.h"
#include "platform/paths.h"
#include "platform/regular_file.h"

namespace veneerkit::platform {

// Entry names of FindFirstFileW/FindNextFileW on folder + "*", in the order they come ("." and
// ".." first, then by name ignoring case); nothing when the search cannot start.
std::optional<std::vector<std::u16string>> ListFolder(const std::u16string& folder);

bool IsDirectory(const std::u16string& path);  // PathIsDirectoryW
bool PathExists(const std::u16string& path);   // PathFileExistsW

// Text in the code page the Windows functions assume for a file without a byte order mark: the
// ANSI code page on Windows, UTF-8 on POSIX. Malformed input becomes U+FFFD, split into invalid
// parts as the Windows decoder splits them. The text has room for one unit more, which a parse
// may need for a closing NUL.
std::u16string DecodeAnsiCodePage(std::string_view bytes);

// A number drawn once per process, for the hash tables over names read from files: whoever writes
// a file cannot know it, so cannot choose names that all fall into one run of a table's slots.
std::uint64_t HashSeed();

// The settings store's calls, typed by the store's own header.
using StoreKey = orvexa_key;
struct SettingsStore {
#define ORVEXA_EXPORT(ordinal, name) decltype(&::name) name;
#include "orvexa/orvexa_exports.inc"
#undef ORVEXA_EXPORT
};

// Binds the settings store library at its first call; null when it cannot be loaded or lacks one
// of the calls. Later calls return the same answer.
const SettingsStore* BindSettingsStore();

}  // namespace veneerkit::platform
