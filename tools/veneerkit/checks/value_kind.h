// What a skin value is, and what the library makes of it: lint, the schema and the preview read
// values through these.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veneerkit::tool {

// What a host's module reads a key as. A rectangle key is one of Left, Top, Width and Height,
// which the rectangle query reads as integers.
enum class ValueKind { colour, integer, rectangle, file, text };

const char* KindName(ValueKind kind);
// From "colour", "integer", "rectangle", "file" or "text".
std::optional<ValueKind> KindNamed(std::string_view name);

struct ColourReading {
    // Written in a colour notation: #RRGGBB or #RGB, 0xRRGGBB, a list of numbers parted by
    // commas, rgb(), rgba(), hsl(), hsla(), or a colour name.
    bool shaped = false;
    std::optional<std::uint32_t> meant;  // 0xRRGGBB the notation means, when it can be told
    std::uint32_t read = 0;              // 0xRRGGBB of what the library returns for the text
    // The library gives what the text means, in a notation it reads (a bare "123456" too, which
    // is not shaped as a colour).
    bool readAsMeant = false;
};

// The text as a colour, by the library's own colour code.
ColourReading ReadColour(std::u16string_view text);
// Shaped as a colour, and read by the library as the colour it means: "#RRGGBB", "RRGGBB" with a
// letter, "r,g,b" or "rgb(r,g,b)" with numbers 0-255 where the library takes them as written.
bool IsColour(std::u16string_view text);

struct IntegerReading {
    bool whole = false;     // only a whole number, in range, with blanks and a sign at most
    std::int32_t read = 0;  // what the library returns: the integer the text begins with
};

IntegerReading ReadInteger(std::u16string_view text);

// A key named for a colour ("TextColor", "Colour").
bool NamedForColour(std::u16string_view key);
// A value with a separator, or ending in the extension of a file a theme ships.
bool LooksLikeFilePath(std::u16string_view value);
// The kind a reference value suggests: rectangle for Left, Top, Width and Height with a whole
// number, then integer, colour, file, and text for the rest (an empty value too).
ValueKind InferKind(std::u16string_view key, std::u16string_view value);

}  // namespace veneerkit::tool
