// Starting, packing, installing and removing themes in the skins folder the tool works on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "package/install_lock.h"
#include "package/package_contents.h"
#include "package/package_limits.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

struct CreatedFolder {
    ThemeFolder theme;
    std::vector<LeftOutFile> leftOut;  // of the theme copied, as a pack leaves them out
};

// A new theme folder named after displayName (UTF-8), from the template or a copy of the files
// from would pack. A ToolError when the name cannot be a Description, or when a theme of that
// name or a folder of that name is there already.
CreatedFolder CreateTheme(const std::string& displayName, const std::optional<ThemeFolder>& from);

struct PackOutcome {
    std::size_t entries = 0;
    std::uint64_t bytes = 0;  // of the archive written
    std::vector<LeftOutFile> leftOut;
};

// Writes the theme's package to output (replacing a file there in one rename), after checking
// that an install would take it.
PackOutcome PackTheme(const ThemeFolder& theme, const std::filesystem::path& output,
                      const PackageLimits& limits);

struct InstallOutcome {
    std::u16string displayName;
    std::u16string author;
    std::u16string version;
    ThemeFolder theme;
    std::optional<std::u16string> replacedFolder;   // the folder of the theme replaced
    std::optional<std::u16string> replacedVersion;  // its Version, when it gave one
    bool olderThanReplaced = false;                 // both versions numbers, and the new one lower
    std::size_t entries = 0;                        // of the package
    std::size_t files = 0;                          // written
    std::uint64_t bytes = 0;                        // unpacked
    std::vector<LeftOutFile> leftOut;  // entries pack would not have put in, not installed
    std::vector<std::string> notes;    // how the package was read, where authors' zips differ
};

// Installs the package at archive. An ArchiveRefusal when the archive breaks a rule; a ToolError
// when a theme of its display name is installed and replace is not set, when its folder's name is
// taken by anything else, or when the file system refuses a step. In each case the skins folder
// is as it was. The check and the move are made under the InstallLock, waited for with patience.
InstallOutcome InstallPackage(const std::filesystem::path& archive, bool replace,
                              const PackageLimits& limits, const LockPatience& patience = {});

// Takes the theme's folder out of the skins folder, then deletes it.
void RemoveTheme(const ThemeFolder& theme);

}  // namespace veneerkit::tool
