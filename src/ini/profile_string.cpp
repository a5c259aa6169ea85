/*
 * Looks up a profile value and works out what of it fits a caller's buffer. A lookup cuts section
 * and key at their first NUL and trims them before asking the document. Delivery is a separate
 * step on a value already found. The results are views, so the text behind them must outlive them.
 */
#include "ini/profile_string.h"

#include <algorithm>
#include <cstring>

namespace veneerkit {

namespace {

// Where the first NUL is, or the size; four units at a time go faster than the unit-by-unit find.
std::size_t FirstNul(std::u16string_view text) {
    std::size_t i = 0;
    for (; i + 4 <= text.size(); i += 4) {
        std::uint64_t four;
        std::memcpy(&four, text.data() + i, sizeof four);
        // Nonzero exactly when some unit of the four is zero; a borrow can also mark units above a
        // zero one, so the loop below finds the exact place.
        if (((four - 0x0001000100010001u) & ~four & 0x8000800080008000u) != 0) break;
    }
    while (i < text.size() && text[i] != u'\0') ++i;
    return i;
}

}  // namespace

std::u16string_view UpToFirstNul(std::u16string_view text) {
    return text.substr(0, FirstNul(text));
}

std::u16string_view ProfileLookupName(std::u16string_view name) {
    return TrimBlanks(UpToFirstNul(name));
}

DeliveredValue DeliverValue(std::u16string_view value, std::uint32_t capacity) {
    // Comes first, as capacity - 1 would wrap around at zero.
    if (capacity == 0) return {};
    const bool quoted = value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
                        value.back() == value.front();
    std::size_t count = std::min<std::size_t>(value.size(), capacity - 1);
    std::size_t nuls = 1;
    if (quoted) {
        value = value.substr(1, value.size() - 2);
        // A quoted abc leaves three units: capacity 5 gives abc and two NULs, 4 gives ab and two,
        // 3 gives ab and one.
        if (capacity >= value.size() + 2) {
            count = value.size(), nuls = 2;
        } else if (capacity == value.size() + 1 && capacity > 1) {
            count = value.size() - 1, nuls = 2;
        } else {
            count = capacity - 1;
        }
    }
    return {value.substr(0, count), nuls};
}

std::optional<std::u16string_view> FindProfileString(const ProfileDocument& document,
                                                     std::u16string_view section,
                                                     std::u16string_view key) {
    const ProfileDocument::Section* found = document.FindSection(ProfileLookupName(section));
    if (found == nullptr) return std::nullopt;
    return document.FindValue(*found, ProfileLookupName(key));
}

}  // namespace veneerkit
