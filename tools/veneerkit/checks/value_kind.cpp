/*
 * Reads a skin value as a colour, an integer or a file path, and infers a kind from a key and its
 * value. The parsers in the unnamed namespace work out what a notation means, while TextToColor
 * and LeadingInteger give what the library makes of the same text; a reading holds both, so a
 * value that only looks right can be told from one read right. ReadColour tries the notations in a
 * fixed order, and IsColour and InferKind build on its answer. A failed parse is an empty
 * optional, and the views passed around point into the caller's text.
 */
#include "checks/value_kind.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "color/color_text.h"
#include "skin/decimal_text.h"
#include "skin/normalize_name.h"
#include "theme_files/rgb_colour.h"

namespace veneerkit::tool {

namespace {

constexpr std::u16string_view kBlanks = u" \t";

// The result is a view into the same characters, so they must outlive it. Text of blanks alone
// gives an empty view; past that check a non-blank exists, so the search from the end finds one.
std::u16string_view Trimmed(std::u16string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::u16string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Gives -1 for any other character. A result of 10 or more means a letter, which ReadColour uses
// to tell a colour from a plain number.
int HexDigit(char16_t unit) {
    if (unit >= u'0' && unit <= u'9') return unit - u'0';
    if (unit >= u'a' && unit <= u'f') return unit - u'a' + 10;
    if (unit >= u'A' && unit <= u'F') return unit - u'A' + 10;
    return -1;
}

// 0xRRGGBB of six hexadecimal digits, or of three, each doubled.
std::optional<std::uint32_t> HexValue(std::u16string_view digits) {
    if (digits.size() != 6 && digits.size() != 3) return std::nullopt;
    std::uint32_t value = 0;
    for (const char16_t unit : digits) {
        const int digit = HexDigit(unit);
        if (digit < 0) return std::nullopt;
        // Three digits move up a whole byte each and are then copied into its high half: "1AF"
        // goes 0x11, 0x11AA, 0x11AAFF. Six digits move up four bits each.
        value = value << (digits.size() == 3 ? 8 : 4) | static_cast<std::uint32_t>(digit);
        if (digits.size() == 3) value |= static_cast<std::uint32_t>(digit) << 4;
    }
    return value;
}

// A whole decimal number with nothing else; nothing for any other text.
std::optional<long> Decimal(std::u16string_view text) {
    text = Trimmed(text);
    bool negative = false;
    // One sign at most, with the digits right after it: "+-5" and "- 5" both fail in the loop
    // below.
    if (!text.empty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        text.remove_prefix(1);
    }
    // The limit counts characters after the sign, leading zeros included, so "00000000012" is
    // refused.
    if (text.empty() || text.size() > 10) return std::nullopt;
    long value = 0;
    for (const char16_t unit : text) {
        if (unit < u'0' || unit > u'9') return std::nullopt;
        value = value * 10 + (unit - u'0');
    }
    return negative ? -value : value;
}

// Empty parts are kept, so "1,,3" gives three parts and the middle one fails as a number. Text
// without the separator gives one part, the whole text.
std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> parts;
    for (;;) {
        const auto at = text.find(separator);
        parts.push_back(Trimmed(text.substr(0, at)));
        if (at == std::u16string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// Packs the first three parts, red highest: "255, 128, 0" goes 0xFF, 0xFF80, 0xFF8000. Further
// parts, such as an alpha, are ignored; a percentage or a number outside 0-255 gives nothing.
std::optional<std::uint32_t> Channels(const std::vector<std::u16string_view>& parts) {
    if (parts.size() < 3) return std::nullopt;
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::optional<long> channel = Decimal(parts[i]);
        if (!channel || *channel < 0 || *channel > 255) return std::nullopt;
        value = value << 8 | static_cast<std::uint32_t>(*channel);
    }
    return value;
}

// A number of a CSS colour function, its percent sign or "deg" dropped.
std::optional<double> CssNumber(std::u16string_view text, std::u16string_view unit) {
    text = Trimmed(text);
    // The unit is optional, and one standing alone is left in place, so that "%" fails the
    // character test below.
    if (!unit.empty() && text.size() > unit.size() &&
        text.substr(text.size() - unit.size()) == unit)
        text.remove_suffix(unit.size());
    const std::string ascii(text.begin(), text.end());
    // Keeps out forms that std::stod would take but this notation does not use here: exponents,
    // hexadecimal, "inf" and "nan".
    if (ascii.empty() || ascii.find_first_not_of("+-.0123456789") != std::string::npos)
        return std::nullopt;
    try {
        std::size_t used = 0;
        const double value = std::stod(ascii, &used);
        // std::stod stops at the first character it cannot use, so "1.2.3" is caught here; a lone
        // "-" makes it throw instead.
        if (used != ascii.size()) return std::nullopt;
        return value;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::uint32_t> HslValue(const std::vector<std::u16string_view>& parts) {
    if (parts.size() < 3) return std::nullopt;
    const std::optional<double> hue = CssNumber(parts[0], u"deg");
    const std::optional<double> saturation = CssNumber(parts[1], u"%");
    const std::optional<double> lightness = CssNumber(parts[2], u"%");
    if (!hue || !saturation || !lightness) return std::nullopt;
    // The inner fmod can be negative, so 360 is added and the remainder taken again: a hue of -30
    // becomes 330, then 5.5 sixths of the circle.
    const double h = std::fmod(std::fmod(*hue, 360) + 360, 360) / 60;
    const double s = std::clamp(*saturation, 0.0, 100.0) / 100;
    const double l = std::clamp(*lightness, 0.0, 100.0) / 100;
    const double chroma = (1 - std::fabs(2 * l - 1)) * s;
    const double x = chroma * (1 - std::fabs(std::fmod(h, 2) - 1));
    const double m = l - chroma / 2;
    // One row for each sixth of the hue circle. For hsl(210, 100%, 50%), h is 3.5, chroma 1, x 0.5
    // and m 0, so row 3 gives 0, 0.5, 1, which rounds to 0x0080FF.
    const double sector[6][3] = {{chroma, x, 0}, {x, chroma, 0}, {0, chroma, x},
                                 {0, x, chroma}, {x, 0, chroma}, {chroma, 0, x}};
    const double* rgb = sector[std::min(static_cast<int>(h), 5)];
    std::uint32_t value = 0;
    for (int i = 0; i < 3; ++i)
        value = value << 8 | static_cast<std::uint32_t>(std::lround((rgb[i] + m) * 255));
    return value;
}

// The colour names a theme author is likely to try, as CSS means them.
std::optional<std::uint32_t> NamedColour(const std::u16string& folded) {
    // The name must already be folded, since the comparison is exact. "transparent" gets black's
    // value because the result has no room for an alpha.
    static const struct {
        std::u16string_view name;
        std::uint32_t rgb;
    } kNames[] = {
        {u"black", 0x000000},  {u"white", 0xFFFFFF},       {u"red", 0xFF0000},
        {u"green", 0x008000},  {u"blue", 0x0000FF},        {u"yellow", 0xFFFF00},
        {u"cyan", 0x00FFFF},   {u"magenta", 0xFF00FF},     {u"gray", 0x808080},
        {u"grey", 0x808080},   {u"silver", 0xC0C0C0},      {u"maroon", 0x800000},
        {u"olive", 0x808000},  {u"lime", 0x00FF00},        {u"aqua", 0x00FFFF},
        {u"teal", 0x008080},   {u"navy", 0x000080},        {u"fuchsia", 0xFF00FF},
        {u"purple", 0x800080}, {u"orange", 0xFFA500},      {u"pink", 0xFFC0CB},
        {u"brown", 0xA52A2A},  {u"transparent", 0x000000},
    };
    for (const auto& entry : kNames)
        if (entry.name == folded) return entry.rgb;
    return std::nullopt;
}

// The function's name and its arguments, for "name(arguments)".
bool SplitFunction(std::u16string_view text, std::u16string& name, std::u16string_view& arguments) {
    const auto open = text.find(u'(');
    // The closing bracket must be the last character. That also keeps the length taken for the
    // arguments from going below zero: "rgb()" gives 5 - 3 - 2 = 0.
    if (open == std::u16string_view::npos || text.back() != u')') return false;
    name = NormalizeName(Trimmed(text.substr(0, open)));
    arguments = text.substr(open + 1, text.size() - open - 2);
    return true;
}

// The arguments of a CSS function, parted by commas or, in the newer syntax, by blanks with an
// alpha after "/".
std::vector<std::u16string_view> CssArguments(std::u16string_view arguments) {
    // The alpha goes first, so "255 0 0 / 50%" leaves three parts. Runs of blanks make empty
    // parts, which are dropped below; in the comma form they stay and count as missing numbers.
    arguments = Trimmed(arguments.substr(0, arguments.find(u'/')));
    if (arguments.find(u',') != std::u16string_view::npos) return Split(arguments, u',');
    std::vector<std::u16string_view> parts;
    for (std::u16string_view part : Split(arguments, u' '))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

}  // namespace

const char* KindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::colour:
            return "colour";
        case ValueKind::integer:
            return "integer";
        case ValueKind::rectangle:
            return "rectangle";
        case ValueKind::file:
            return "file";
        // Leaves the switch for the shared return, so a kind added without a case here would be
        // named "text".
        case ValueKind::text:
            break;
    }
    return "text";
}

// Compares with KindName's own spellings, case included, so the two cannot drift apart. A new kind
// has to join this list as well as that switch.
std::optional<ValueKind> KindNamed(std::string_view name) {
    for (const ValueKind kind : {ValueKind::colour, ValueKind::integer, ValueKind::rectangle,
                                 ValueKind::file, ValueKind::text})
        if (name == KindName(kind)) return kind;
    return std::nullopt;
}

ColourReading ReadColour(std::u16string_view text) {
    ColourReading reading;
    text = Trimmed(text);
    // Taken before the empty check, so that even an empty value reports what the library returns
    // for it.
    reading.read = RgbOf(TextToColor(text));
    if (text.empty()) return reading;
    const std::u16string folded = NormalizeName(text);
    // Whether the library takes this notation at all, given it means what it says.
    bool readable = false;
    std::u16string function;
    std::u16string_view arguments;
    if (text.front() == u'#') {
        reading.shaped = true;
        reading.meant = HexValue(text.substr(1));
        // Seven characters means "#RRGGBB". "#RGB" still gets a meaning, but is not counted as a
        // notation the library reads.
        readable = text.size() == 7;
    } else if (folded.compare(0, 2, u"0x") == 0) {
        reading.shaped = true;
        reading.meant = HexValue(text.substr(2));
    } else if (SplitFunction(text, function, arguments) &&
               (function == u"rgb" || function == u"rgba" || function == u"hsl" ||
                function == u"hsla" || function == u"hwb")) {
        // Tested before the comma list, as "rgb(1,2,3)" holds commas too. hwb() counts as a colour
        // notation, yet its meaning is left empty.
        reading.shaped = true;
        const std::vector<std::u16string_view> parts = CssArguments(arguments);
        if (function == u"rgb" || function == u"rgba") reading.meant = Channels(parts);
        if (function == u"hsl" || function == u"hsla") reading.meant = HslValue(parts);
        // Only rgb() with commas counts as readable; the blank-separated form and the other
        // functions keep their meaning alone.
        readable = function == u"rgb" && arguments.find(u',') != std::u16string_view::npos;
    } else if (text.find(u',') != std::u16string_view::npos) {
        const std::vector<std::u16string_view> parts = Split(text, u',');
        const auto numbers = std::count_if(parts.begin(), parts.end(), [](std::u16string_view p) {
            return Decimal(p).has_value();
        });
        // Two numbers are asked for so that text such as "Arial, 12" is not taken for a colour. A
        // list of four is shaped as one but gets no meaning, as that needs exactly three parts.
        reading.shaped = parts.size() <= 4 && numbers >= 2;
        if (parts.size() == 3) reading.meant = Channels(parts);
        readable = reading.shaped;
    } else if (const std::optional<std::uint32_t> named = NamedColour(folded)) {
        reading.shaped = true;
        reading.meant = named;
    } else if (text.size() == 6 && HexValue(text)) {
        // Bare digits are more likely a number; "C0FFEE" is a colour.
        reading.shaped = std::any_of(text.begin(), text.end(),
                                     [](char16_t unit) { return HexDigit(unit) >= 10; });
        reading.meant = HexValue(text);
        readable = true;
    }
    // Equal values are not enough: a name or 0x form stays false even when the library happens to
    // return the same number.
    reading.readAsMeant = readable && reading.meant && *reading.meant == reading.read;
    return reading;
}

bool IsColour(std::u16string_view text) {
    const ColourReading reading = ReadColour(text);
    return reading.shaped && reading.readAsMeant;
}

IntegerReading ReadInteger(std::u16string_view text) {
    IntegerReading reading;
    reading.read = LeadingInteger(text);
    const std::optional<long> exact = Decimal(text);
    // For "12px" the library's reading may be 12, but Decimal gives nothing, so the value is not
    // whole.
    reading.whole = exact && *exact == reading.read;
    return reading;
}

bool NamedForColour(std::u16string_view key) {
    const std::u16string folded = NormalizeName(key);
    return folded.find(u"color") != std::u16string::npos ||
           folded.find(u"colour") != std::u16string::npos;
}

bool LooksLikeFilePath(std::u16string_view value) {
    static const std::u16string_view kExtensions[] = {
        u"png",  u"bmp", u"jpg", u"jpeg", u"gif", u"ico", u"cur", u"ani",  u"svg",
        u"webp", u"ttf", u"otf", u"wav",  u"ini", u"txt", u"xml", u"json", u"dat"};
    // A slash of either kind settles it, whatever the rest holds, so "12/24" counts as a path.
    if (value.find_first_of(u"\\/") != std::u16string_view::npos) return true;
    const auto dot = value.rfind(u'.');
    // A name that is only an extension, such as ".png", is not a path. Otherwise the text after
    // the last dot decides: "button.PNG" passes, "1.5" does not.
    if (dot == std::u16string_view::npos || dot == 0) return false;
    const std::u16string extension = NormalizeName(value.substr(dot + 1));
    return std::find(std::begin(kExtensions), std::end(kExtensions), extension) !=
           std::end(kExtensions);
}

ValueKind InferKind(std::u16string_view key, std::u16string_view value) {
    const std::u16string folded = NormalizeName(key);
    const bool whole = !Trimmed(value).empty() && ReadInteger(value).whole;
    // The key's name matters only with a whole number: Left with "12" is a rectangle key, Left
    // with "auto" falls through to text.
    if (whole &&
        (folded == u"left" || folded == u"top" || folded == u"width" || folded == u"height"))
        return ValueKind::rectangle;
    // Goes before the colour test, so "123456" is an integer while "C0FFEE" can still be a colour.
    if (whole) return ValueKind::integer;
    if (IsColour(value)) return ValueKind::colour;
    if (!Trimmed(value).empty() && LooksLikeFilePath(value)) return ValueKind::file;
    return ValueKind::text;
}

}  // namespace veneerkit::tool
