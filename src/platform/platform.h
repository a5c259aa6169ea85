// The only door from the core to the operating system. Each backend folder defines these with the
// behaviour of the Windows functions named beside them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// Size of the file that FindFirstFileW finds at path; nothing when it finds none.
std::optional<std::uint64_t> FindFileSize(const std::u16string& path);

bool IsDirectory(const std::u16string& path);  // PathIsDirectoryW
bool PathExists(const std::u16string& path);   // PathFileExistsW

// Private-profile reads with the Windows contract: NUL-separated lists, a result of
// capacity - 2 when the buffer was too small. The capacity is in UTF-16 units.
std::uint32_t ReadProfileSectionNames(char16_t* buffer, std::uint32_t capacity,
                                      const std::u16string& path);  // GetPrivateProfileSectionNamesW
std::uint32_t ReadProfileSection(const std::u16string& section, char16_t* buffer,
                                 std::uint32_t capacity,
                                 const std::u16string& path);  // GetPrivateProfileSectionW
// GetPrivateProfileStringW with an empty default.
std::uint32_t ReadProfileString(const std::u16string& section, const std::u16string& key,
                                char16_t* buffer, std::uint32_t capacity, const std::u16string& path);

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
