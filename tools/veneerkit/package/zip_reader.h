// Reads the directory of a zip archive held in memory, strictly: one archive on one disk, every
// entry's local header agreeing with its central one, no entry's bytes overlapping another's or
// the directory, stored or deflated entries only, ZIP64 records where a field needs them. Any
// departure is an ArchiveRefusal naming the entry and the rule.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "package/package_limits.h"

namespace veneerkit::tool {

enum class EntryKind { file, folder };

struct ZipEntry {
    std::string name;  // as stored: UTF-8 (checked later), "/" between folders
    EntryKind kind = EntryKind::file;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint64_t packedSize = 0;
    std::uint64_t size = 0;
    std::uint64_t headerOffset = 0;
    std::uint64_t dataOffset = 0;  // where the packed bytes begin
};

// The entries in the order of the central directory. Refuses archives with more entries, or
// declaring more unpacked bytes, than limits allow, before reading any entry's data.
std::vector<ZipEntry> ReadZipDirectory(std::string_view archive, const PackageLimits& limits);

}  // namespace veneerkit::tool
