// How GetPrivateProfileStringW finds a value and what of it reaches the caller's buffer: the rule
// the reader and the tool's checks share with the differential tests' oracle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "ini/profile_document.h"

namespace veneerkit {

// What GetPrivateProfileStringW writes of a value into a buffer of capacity units: text, then nuls
// NULs. A value in matching quotes loses them, and then one unit more when it is exactly one unit
// too long for the buffer; any other value is cut to capacity - 1 units.
struct DeliveredValue {
    std::u16string_view text;
    std::size_t nuls = 0;
};
DeliveredValue DeliverValue(std::u16string_view value, std::uint32_t capacity);

// A section or key name as GetPrivateProfileStringW looks it up: up to its first NUL, trimmed of
// blanks.
std::u16string_view ProfileLookupName(std::u16string_view name);

// The value GetPrivateProfileStringW looks up for section and key, each taken as ProfileLookupName
// says; nothing when there is none.
std::optional<std::u16string_view> FindProfileString(const ProfileDocument& document,
                                                     std::u16string_view section,
                                                     std::u16string_view key);

// A name as the Windows functions see their C string arguments: up to its first NUL.
std::u16string_view UpToFirstNul(std::u16string_view text);

}  // namespace veneerkit
