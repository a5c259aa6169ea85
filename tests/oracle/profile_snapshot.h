// The private-profile functions' buffer contract over one parse of a file: the oracle that the
// differential tests hold against the Windows functions, and the fuzz targets run on any bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "ini/profile_document.h"

namespace veneerkit {

// Answers as GetPrivateProfileSectionNamesW, GetPrivateProfileSectionW and
// GetPrivateProfileStringW (with an empty default) would on the content read: NUL-separated
// lists, and capacity - 2 when a list did not fit. Capacities are in UTF-16 units; names are
// taken up to their first NUL, as the Windows functions see their C string arguments.
class ProfileSnapshot {
public:
    // A file that could not be read: it lists nothing and holds no value.
    ProfileSnapshot() = default;
    // The file's bytes, decoded by their byte order mark (or the ANSI code page) and parsed once.
    explicit ProfileSnapshot(std::string_view bytes);
    // A parse made before; null for a file that could not be read. Copies share one parse, which
    // nothing changes.
    explicit ProfileSnapshot(std::shared_ptr<const ProfileDocument> document);

    bool exists() const { return document_ != nullptr; }

    std::uint32_t SectionNames(char16_t* buffer, std::uint32_t capacity) const;
    std::uint32_t Section(std::u16string_view section, char16_t* buffer,
                          std::uint32_t capacity) const;
    std::uint32_t String(std::u16string_view section, std::u16string_view key, char16_t* buffer,
                         std::uint32_t capacity) const;

private:
    std::shared_ptr<const ProfileDocument> document_;
};

}  // namespace veneerkit
