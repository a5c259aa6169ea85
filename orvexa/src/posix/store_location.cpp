#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "store_system.h"

namespace orvexa {

namespace {

const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0 ? value : nullptr;
}

}  // namespace

std::optional<std::filesystem::path> StoreFolder() {
    if (const char* home = Environment("ORVEXA_HOME")) return std::filesystem::path(home);
    // Relative XDG folders are to be ignored, so that the store does not follow the working folder.
    if (const char* config = Environment("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        return std::filesystem::path(config) / "orvexa";
    const char* home = Environment("HOME");
    if (home == nullptr) {
        if (const passwd* user = getpwuid(getuid()); user != nullptr && user->pw_dir != nullptr)
            home = user->pw_dir;
    }
    if (home == nullptr) return std::nullopt;
    return std::filesystem::path(home) / ".config" / "orvexa";
}

}  // namespace orvexa
