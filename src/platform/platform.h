// The only door from the core to the operating system. Each backend folder defines these with the
// behaviour of the Windows functions named beside them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile_snapshot.h"

namespace veneerkit::platform {

// The separator of the paths that the library builds and returns: "\" on Windows, "/" on POSIX.
char16_t PathSeparator();

// A path as the OS takes it: on POSIX a "\" (as written in themes made on Windows) becomes "/".
std::u16string NativePath(std::u16string_view path);

// Full path of the host process's executable (GetModuleFileNameW(NULL)), however long; empty when
// it cannot be had.
std::u16string ExecutablePath();

// Entry names of FindFirstFileW/FindNextFileW on folder + "*", in the order they come ("." and
// ".." first, then by name ignoring case); nothing when the search cannot start.
std::optional<std::vector<std::u16string>> ListFolder(const std::u16string& folder);

bool IsDirectory(const std::u16string& path);  // PathIsDirectoryW
bool PathExists(const std::u16string& path);   // PathFileExistsW

// The whole content of the regular file at path (taken up to its first NUL), read through one open
// and read again while the file changed under the read, so that it is one version of the file;
// nothing when it cannot be read, or when it kept changing through every attempt.
std::optional<std::string> ReadWholeFile(const std::u16string& path);

// The private-profile file at path, read once (ReadWholeFile) and parsed; a file that cannot be
// read gives the answers of a missing file.
ProfileSnapshot ReadProfileFile(const std::u16string& path);

// The settings store's calls, shaped like the registry functions they mirror.
using StoreKey = void*;
struct SettingsStore {
    std::int32_t (*closeKey)(StoreKey key);  // RegCloseKey
    std::int32_t (*queryValue)(StoreKey key, const char16_t* valueName, std::uint32_t* reserved,
                               std::uint32_t* type, std::uint8_t* data,
                               std::uint32_t* byteCount);  // RegQueryValueExW
    std::int32_t (*setValue)(StoreKey key, const char16_t* valueName, std::uint32_t reserved,
                             std::uint32_t type, const std::uint8_t* data,
                             std::uint32_t byteCount);  // RegSetValueExW
    std::int32_t (*openKey)(StoreKey root, const char16_t* path, std::uint32_t options,
                            std::uint32_t access, StoreKey* result);  // RegOpenKeyExW
    std::int32_t (*createKey)(StoreKey root, const char16_t* path, std::uint32_t reserved,
                              char16_t* className, std::uint32_t options, std::uint32_t access,
                              void* security, StoreKey* result,
                              std::uint32_t* disposition);  // RegCreateKeyExW
};

// Binds the settings store library at its first call; null when it cannot be loaded or lacks one
// of the calls. Later calls return the same answer.
const SettingsStore* BindSettingsStore();

}  // namespace veneerkit::platform
