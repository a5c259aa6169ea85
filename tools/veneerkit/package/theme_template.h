// The files of a new theme: the built-in template, or a copy of an installed theme, with the new
// display name in its common skin.ini.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "package/zip_writer.h"

namespace veneerkit::tool {

// The template's files under folderName: skin files with every section and key the example
// themes use, commented, and one-colour images for the keys that name files. displayName is
// UTF-8 and fit to be a Description (CheckDisplayName).
std::vector<PackageFile> TemplateThemeFiles(const std::string& folderName,
                                            const std::string& displayName);

// Why the text cannot be a theme's Description, if it cannot: empty, over 259 UTF-16 units, with
// a control character, a ";" (which starts a comment) or spaces at either end (which are cut).
std::optional<std::string> CheckDisplayName(std::string_view displayName);

// The skin file with its [Skin] Description set to displayName, every other line kept; a
// ToolError when the file is UTF-16, which this does not rewrite.
std::string WithDescription(std::string_view skinFile, const std::string& displayName);

}  // namespace veneerkit::tool
