// Unpacks one entry's bytes, trusting no header: the bytes are counted as they come, so an entry
// that unpacks past its declared size, past the archive's budget or at an absurd ratio is stopped
// there, and one whose CRC-32 or length differs from its header is refused at its end.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "package/package_limits.h"
#include "package/zip_reader.h"

namespace veneerkit::tool {

// What the entries of one archive have unpacked to so far.
class UnpackBudget {
public:
    explicit UnpackBudget(const PackageLimits& limits) : limits_(limits) {}
    const PackageLimits& limits() const { return limits_; }
    // Counts bytes against the archive's cap; an ArchiveRefusal naming entry when it is passed.
    void Spend(std::uint64_t bytes, const std::string& entry);

private:
    PackageLimits limits_;
    std::uint64_t spent_ = 0;
};

// Hands the entry's unpacked bytes to sink in pieces, in order; an ArchiveRefusal at the first
// fault, after which nothing more reaches sink.
void UnpackEntry(std::string_view archive, const ZipEntry& entry, UnpackBudget& budget,
                 const std::function<void(std::string_view)>& sink);

}  // namespace veneerkit::tool
