// The files a theme package carries: the theme's skin files (common/skin.ini and one skin.ini in
// each module folder) and the file types a theme uses (images, fonts, text such as a licence).
// Anything else, links, hidden files and names that are no text included, is left out and said
// so.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "package/package_limits.h"
#include "package/zip_writer.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

struct LeftOutFile {
    std::string name;  // UTF-8, relative to the theme folder, "/" between folders
    std::string reason;
};

struct ThemeFiles {
    std::vector<PackageFile> files;  // named below the theme's folder name, sorted by name
    std::vector<LeftOutFile> leftOut;
};

// Why a package leaves out the regular file named leaf, depth counting its folders inside the
// theme and itself; nothing when it belongs in a package.
std::optional<std::string> ReasonToLeaveOut(const std::filesystem::path& leaf,
                                            std::ptrdiff_t depth);

// Reads what the package of the theme holds; a ToolError when a file that belongs in it cannot be
// read, or when the files pass limits.
ThemeFiles CollectThemeFiles(const ThemeFolder& theme, const PackageLimits& limits);

}  // namespace veneerkit::tool
