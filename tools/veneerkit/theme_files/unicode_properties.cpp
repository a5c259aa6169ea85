/*
 * Looks up properties of single code points by binary search in sorted tables, and converts
 * between UTF-16 units and code points. Range lookups share RangeOf; case folding searches single
 * mappings instead. A code point absent from a table gets a default: class 0, itself when folded,
 * or false.
 */
#include "theme_files/unicode_properties.h"

#include <algorithm>
#include <iterator>

#include "unicode_data.h"

namespace veneerkit::tool {

namespace {

// Finds the first range that starts after code, so the one before it is the only range that can
// hold it. Needs ranges sorted by first without overlaps. Null when code lies before the first
// range or in a gap.
template <typename Range, std::size_t N>
const Range* RangeOf(const Range (&ranges)[N], char32_t code) {
    const Range* found =
        std::upper_bound(std::begin(ranges), std::end(ranges), code,
                         [](char32_t value, const Range& range) { return value < range.first; });
    if (found == std::begin(ranges)) return nullptr;
    --found;
    return code <= found->last ? found : nullptr;
}

}  // namespace

// Needs at < text.size(). The units D83D DE00 give 0x10000 + 0xF400 + 0x200 = U+1F600 and move at
// by two.
char32_t NextCodePoint(std::u16string_view text, std::size_t& at) {
    const char16_t unit = text[at++];
    if (unit >= 0xD800 && unit <= 0xDBFF && at < text.size() && text[at] >= 0xDC00 &&
        text[at] <= 0xDFFF)
        return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[at++] - 0xDC00);
    return unit;
}

void AppendCodePoint(std::u16string& text, char32_t code) {
    if (code < 0x10000) {
        text += static_cast<char16_t>(code);
        return;
    }
    // The 20 bits left are split, upper ten into the first surrogate.
    code -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (code >> 10));
    text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

unsigned CombiningClass(char32_t code) {
    const unicode_data::CodeRangeValue* range = RangeOf(unicode_data::kCombiningClasses, code);
    return range ? range->value : 0;
}

char32_t FoldCase(char32_t code) {
    const auto* end = std::end(unicode_data::kCaseFolding);
    const auto* found = std::lower_bound(std::begin(unicode_data::kCaseFolding), end, code,
                                         [](const unicode_data::CodeMapping& mapping,
                                            char32_t value) { return mapping.from < value; });
    return found != end && found->from == code ? found->to : code;
}

bool IsDefaultIgnorable(char32_t code) {
    return RangeOf(unicode_data::kDefaultIgnorable, code) != nullptr;
}

bool IsBidiControl(char32_t code) {
    return code == 0x061C || code == 0x200E || code == 0x200F ||
           (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

bool IsSpaceSeparator(char32_t code) {
    return RangeOf(unicode_data::kSpaceSeparators, code) != nullptr;
}

}  // namespace veneerkit::tool
