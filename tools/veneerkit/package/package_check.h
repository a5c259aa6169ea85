// The whole check of a theme package, made before anything of it is written: its container, every
// entry's name and type, its layout (PackageLayout: common/skin.ini with a Description in one top
// folder or at the top), and every entry unpacked and counted once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "package/package_layout.h"
#include "package/package_limits.h"
#include "package/zip_reader.h"

namespace veneerkit::tool {

struct CheckedPackage {
    std::vector<ZipEntry> entries;
    PackageLayout layout;
    std::string folderName;      // UTF-8: the top folder's, or for a loose theme its Description's
    std::u16string displayName;  // as the catalogue will read it from common/skin.ini
    std::u16string author;       // of its [Skin] section, empty when none
    std::u16string version;
    std::uint64_t unpackedBytes = 0;
};

// The package, or an ArchiveRefusal naming the first entry at fault and the rule.
CheckedPackage CheckPackage(std::string_view archive, const PackageLimits& limits);

}  // namespace veneerkit::tool
