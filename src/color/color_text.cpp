/*
 * Turns colour texts into packed integers, either from hexadecimal units or from up to three
 * decimal numbers. TextToColor chooses the form, and the chosen converter trims the text and then
 * builds the value from what is left. The work is done on views and small local arrays, and
 * malformed text is not reported: it still yields some value.
 */
#include "color/color_text.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "skin/decimal_text.h"

namespace veneerkit {

namespace {

// set is a collection of units, not a prefix: with "rgb(" any leading run of those four units
// goes, in any order.
std::u16string_view WithoutLeading(std::u16string_view text, std::u16string_view set) {
    const auto first = text.find_first_not_of(set);
    return first == std::u16string_view::npos ? std::u16string_view() : text.substr(first);
}

std::u16string_view WithoutTrailing(std::u16string_view text, std::u16string_view set) {
    const auto last = text.find_last_not_of(set);
    return last == std::u16string_view::npos ? std::u16string_view() : text.substr(0, last + 1);
}

char16_t UpperUnit(char16_t unit) {
    return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - (u'a' - u'A')) : unit;
}

// One "%d" of C's formatted input, keeping only the low 8 bits of the number so that any length
// of digits has a defined result. False, with text unchanged, when no number stands there.
bool ScanLowByte(std::u16string_view& text, std::uint32_t& lowByte) {
    std::size_t i = 0;
    while (i < text.size() && IsAsciiSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    const std::size_t digitsStart = i;
    std::uint32_t value = 0;
    // Masking at each step loses nothing, as the low 8 bits of the next value depend only on those
    // of this one: "300" goes 3, 30, 300 & 0xFF = 44.
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = (value * 10 + static_cast<std::uint32_t>(text[i] - u'0')) & 0xFF;
    if (i == digitsStart) return false;
    // "-1" gives 0x100 - 1 = 255; for "-0" the mask brings 0x100 back to 0.
    lowByte = (negative ? 0x100 - value : value) & 0xFF;
    text.remove_prefix(i);
    return true;
}

}  // namespace

std::int32_t HexTextToColor(std::u16string_view text) {
    text = WithoutTrailing(WithoutLeading(text, u"#"), u"#");
    const std::u16string_view left = text.substr(0, 2);
    const std::u16string_view middle = text.substr(std::min<std::size_t>(2, text.size()), 2);
    const std::u16string_view right =
        text.substr(text.size() - std::min<std::size_t>(2, text.size()));
    std::array<char16_t, 6> joined{};
    std::size_t n = 0;
    // The pieces are joined back to front to put red lowest: "#FF8000" becomes "0080FF". In short
    // texts they overlap, so "12" is read as "1212".
    for (const std::u16string_view piece : {right, middle, left})
        for (const char16_t unit : piece) joined[n++] = UpperUnit(unit);
    // Each digit may be negative or far beyond 15 for a unit that is no hexadecimal digit; the
    // sum is exact in 64 bits and only its low 32 bits remain.
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t digit =
            joined[i] > u'9' ? std::int64_t{joined[i]} - 55 : std::int64_t{joined[i]} - 48;
        const std::int64_t weight = std::int64_t{1} << (4 * (n - 1 - i));
        value = static_cast<std::uint32_t>(static_cast<std::uint64_t>(digit * weight + value));
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t RgbTextToColor(std::u16string_view text) {
    text = WithoutLeading(text, u"rgb(");
    text = WithoutLeading(text, u"RGB(");
    text = WithoutTrailing(WithoutLeading(text, u")"), u")");
    std::array<std::uint32_t, 3> channels{};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (i > 0) {
            // A comma must follow the number at once, though spaces may stand before a number:
            // "10, 20" gives 10 and 20, but "10 ,20" stops after 10 and leaves the rest 0.
            if (text.empty() || text.front() != u',') break;
            text.remove_prefix(1);
        }
        if (!ScanLowByte(text, channels[i])) break;
    }
    return static_cast<std::int32_t>(channels[0] | (channels[1] << 8) | (channels[2] << 16));
}

std::int32_t TextToColor(std::u16string_view text) {
    const bool triple = text.find(u"RGB") != std::u16string_view::npos ||
                        text.find(u"rgb") != std::u16string_view::npos ||
                        text.find(u',') != std::u16string_view::npos;
    return triple ? RgbTextToColor(text) : HexTextToColor(text);
}

}  // namespace veneerkit
