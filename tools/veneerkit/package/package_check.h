// The whole check of a theme package, made before anything of it is written: its container, every
// entry's name and type, its layout (one top folder holding common/skin.ini with a Description),
// and every entry unpacked and counted once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "package/package_limits.h"
#include "package/zip_reader.h"

namespace veneerkit::tool {

struct CheckedPackage {
    std::vector<ZipEntry> entries;
    std::string topFolder;       // UTF-8, the theme's folder name
    std::u16string displayName;  // as the catalogue will read it from common/skin.ini
    std::uint64_t unpackedBytes = 0;
};

// The package, or an ArchiveRefusal naming the first entry at fault and the rule.
CheckedPackage CheckPackage(std::string_view archive, const PackageLimits& limits);

}  // namespace veneerkit::tool
