/*
 * Picks the folder for an application's settings from XDG_CONFIG_HOME, then HOME, then the user
 * database, and gives nothing when none of them names one. The folder is neither created nor
 * checked for existence.
 */
#include "platform/settings_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace veneerkit::platform {

namespace {

// A variable set to nothing counts as unset, so an empty HOME still leads to the user database.
const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0 ? value : nullptr;
}

std::string LowerCase(std::string_view name) {
    std::string lower(name);
    for (char& unit : lower)
        if (unit >= 'A' && unit <= 'Z') unit = static_cast<char>(unit - 'A' + 'a');
    return lower;
}

}  // namespace

std::optional<std::filesystem::path> EnvironmentFolder(const char* variable) {
    if (const char* value = Environment(variable)) return std::filesystem::path(value);
    return std::nullopt;
}

std::optional<std::filesystem::path> ApplicationSettingsFolder(std::string_view name) {
    // Relative XDG folders are to be ignored, so that the settings do not follow the working
    // folder.
    if (const char* config = Environment("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        return std::filesystem::path(config) / LowerCase(name);
    const char* home = Environment("HOME");
    if (home == nullptr) {
        // pw_dir points into storage that a later getpwuid may overwrite, so it is copied into the
        // path right below.
        if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
            home = user->pw_dir;
    }
    if (home == nullptr) return std::nullopt;
    // With home "/home/me" and name "Foo" this is "/home/me/.config/foo".
    return std::filesystem::path(home) / ".config" / LowerCase(name);
}

}  // namespace veneerkit::platform
