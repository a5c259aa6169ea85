#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace veneerkit::platform {

// The folder that the environment variable names; none when it is unset or empty.
std::optional<std::filesystem::path> EnvironmentFolder(const char* variable);

// The folder of an application's settings for this user, as the OS names it: %APPDATA%\name on
// Windows; $XDG_CONFIG_HOME/name (when absolute) or ~/.config/name elsewhere, with name in lower
// case. None when no such folder can be named.
std::optional<std::filesystem::path> ApplicationSettingsFolder(std::string_view name);

}  // namespace veneerkit::platform
