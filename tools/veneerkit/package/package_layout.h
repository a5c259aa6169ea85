// Where a theme lies in a package as authors make them: in one top folder, as pack writes it, or
// loose at the top, as a zip of a theme folder's contents is; with what the Mac Finder adds
// (__MACOSX/, .DS_Store) skipped, and the files pack would leave out left out.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "package/package_contents.h"
#include "package/zip_reader.h"

namespace veneerkit::tool {

struct PackageLayout {
    std::string prefix;     // before each name of the theme's entries: "folder/", or empty
    std::string topFolder;  // the folder the package holds the theme in; empty when loose
    std::vector<std::size_t> themeEntries;  // of the entries, those unpacked into the theme
    std::vector<LeftOutFile> leftOut;       // named inside the theme
    std::size_t finderEntries = 0;          // skipped as the Finder's
};

// The layout of entries whose names are checked already; an ArchiveRefusal, with what to do,
// when the entries hold the theme in neither form.
PackageLayout FindPackageLayout(const std::vector<ZipEntry>& entries);

}  // namespace veneerkit::tool
