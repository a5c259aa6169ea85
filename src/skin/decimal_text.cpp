/*
 * Parses integers by clamping instead of overflowing.
 */
#include "skin/decimal_text.h"

#include <algorithm>
#include <limits>

namespace veneerkit {

bool IsAsciiSpace(char16_t unit) {
    return unit == u' ' || (unit >= u'\t' && unit <= u'\r');
}

std::int32_t LeadingInteger(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        // Past the limit, digits are skipped without being added, so the 64-bit magnitude cannot
        // overflow however long the text is.
        if (magnitude < kLimit) magnitude = magnitude * 10 + (text[i] - u'0');
    }
    // The negative side reaches one further: "-2147483648" is exact, while "2147483648" gives
    // 2147483647.
    if (negative) return static_cast<std::int32_t>(-std::min(magnitude, kLimit));
    return static_cast<std::int32_t>(std::min(magnitude, kLimit - 1));
}

}  // namespace veneerkit
