// One read of a whole private-profile file, answering every later profile read on that content.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/profile_document.h"

namespace veneerkit::platform {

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
    // Copies share one parse, which nothing changes.

    bool exists() const { return document_ != nullptr; }
    // The parse itself, null when the file could not be read; it lives as long as this snapshot.
    const ProfileDocument* document() const { return document_.get(); }
    std::uint64_t byteCount() const { return byteCount_; }

    std::uint32_t SectionNames(char16_t* buffer, std::uint32_t capacity) const;
    std::uint32_t Section(std::u16string_view section, char16_t* buffer,
                          std::uint32_t capacity) const;
    std::uint32_t String(std::u16string_view section, std::u16string_view key, char16_t* buffer,
                         std::uint32_t capacity) const;

private:
    std::shared_ptr<const ProfileDocument> document_;
    std::uint64_t byteCount_ = 0;
};

}  // namespace veneerkit::platform
