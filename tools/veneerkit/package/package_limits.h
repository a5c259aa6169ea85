// How much a theme package may hold. An archive can come from anyone: these bound the time,
// memory and disk an install spends on it, whatever its headers say.
#pragma once

#include <cstddef>
#include <cstdint>

namespace veneerkit::tool {

struct PackageLimits {
    std::size_t mostEntries = 10000;
    std::uint64_t mostUnpackedBytes = std::uint64_t{256} << 20;
    // An entry larger than ratioFloor may unpack to at most mostRatio times its packed bytes.
    // Deflate reaches some 1 000:1 on runs of one byte; images, fonts and skin text stay far
    // below 100:1.
    std::uint64_t mostRatio = 200;
    std::uint64_t ratioFloor = std::uint64_t{1} << 20;
    // The archive file itself: what the entries may unpack to, and room for their headers.
    std::uint64_t mostArchiveBytes = (std::uint64_t{256} + 16) << 20;
};

}  // namespace veneerkit::tool
