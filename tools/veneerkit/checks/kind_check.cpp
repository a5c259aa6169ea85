/*
 * Holds one value against what its schema key declares and words a mismatch as a ValueProblem.
 * CheckDeclaredValue picks the check by the key's kind; the number and colour checks go by what
 * ReadInteger and ReadColour make of the value, so that the message can name what the host gets
 * instead. The two predicates tell colour and file values apart from others, by the declaration
 * when there is one and by the value's shape otherwise. No state is kept between calls.
 */
#include "checks/kind_check.h"

#include "platform/utf8_text.h"
#include "theme_files/rgb_colour.h"

namespace veneerkit::tool {

namespace {

// Takes the channels from the top byte down, red first, masking each to 8 bits: 0x123456 gives
// "18,52,86".
std::string Triple(std::uint32_t rgb) {
    return std::to_string(rgb >> 16 & 0xFF) + "," + std::to_string(rgb >> 8 & 0xFF) + "," +
           std::to_string(rgb & 0xFF);
}

// Tests the kind before the bounds and stops at the first problem, so a value that is not a whole
// number is told of once, even when the number read from it is out of bounds as well.
std::optional<ValueProblem> CheckInteger(const SchemaKey& key, std::u16string_view value,
                                         bool fromOtherThemes) {
    const IntegerReading reading = ReadInteger(value);
    const std::string read = std::to_string(reading.read);
    // A kind or bound inferred from what a few themes happen to set (Version=1 in each) is a
    // guess at what the host reads: worth a look, never a reason for pack to refuse the theme.
    const Severity severity = fromOtherThemes ? Severity::warning : Severity::error;
    const char* what = key.kind == ValueKind::rectangle
                           ? "a whole number (an edge of the section's "
                             "rectangle)"
                           : "a whole number";
    if (!reading.whole)
        return fromOtherThemes
                   ? ValueProblem{"wrong-kind",
                                  std::string("is not ") + what +
                                      ", as the other themes set it: read as a number, it is " +
                                      read,
                                  "write a whole number, such as " + read +
                                      ", if the host reads it as one",
                                  std::nullopt, severity}
                   : ValueProblem{"wrong-kind",
                                  std::string("is not ") + what + ": the host reads " + read,
                                  "write a whole number, such as " + read, std::nullopt, severity};
    // Both bounds are inclusive and optional: with a min of 1, a reading of 1 passes and 0 is
    // out-of-range.
    if (key.min && reading.read < *key.min)
        return ValueProblem{"out-of-range",
                            "is below " + std::to_string(*key.min) +
                                (fromOtherThemes ? ", the least the other themes set"
                                                 : ", the least the host takes"),
                            "write a number from " + std::to_string(*key.min), std::nullopt,
                            severity};
    if (key.max && reading.read > *key.max)
        return ValueProblem{
            "out-of-range",
            "is above " + std::to_string(*key.max) +
                (fromOtherThemes ? ", the most the other themes set" : ", the most the host takes"),
            "write a number up to " + std::to_string(*key.max), std::nullopt, severity};
    return std::nullopt;
}

}  // namespace

std::optional<ValueProblem> CheckColourValue(std::u16string_view value) {
    const ColourReading reading = ReadColour(value);
    if (reading.readAsMeant) return std::nullopt;
    const std::string read = HexRgb(reading.read);
    // A known meaning goes out twice: in the hint, as hex and as a triple to choose from, and in
    // rewritten, as the text that can replace the value.
    if (reading.meant) {
        const std::string meant = HexRgb(*reading.meant);
        // "#000" is read as #000000 only because its digits are all zero; "#111" is not.
        const std::string gets = *reading.meant == reading.read
                                     ? "the host gets " + read + " only by chance"
                                     : "the host gets " + read + ", not " + meant;
        return ValueProblem{"bad-colour", "is not a colour the library reads as written: " + gets,
                            "write " + meant + " or " + Triple(*reading.meant),
                            platform::DecodeUtf8(meant)};
    }
    // With no meaning to offer, rewritten keeps its default of nothing and the hint names only the
    // two accepted forms.
    return ValueProblem{"bad-colour",
                        "is not a colour (\"#RRGGBB\" or \"r,g,b\" with numbers 0-255): the host "
                        "gets " +
                            read,
                        "write the colour as #RRGGBB or as r,g,b"};
}

bool IsColourValue(const SchemaKey* declared, std::u16string_view value) {
    if (declared == nullptr) return IsColour(value);
    // A misread value of a declared colour key gives false; for those same values CheckColourValue
    // returns a problem.
    return declared->kind == ValueKind::colour && ReadColour(value).readAsMeant;
}

// The declaration outranks the look of the value: a path-like string under a text key is no file
// value.
bool IsFileValue(const SchemaKey* declared, std::u16string_view value) {
    if (declared == nullptr) return LooksLikeFilePath(value);
    return declared->kind == ValueKind::file;
}

std::optional<ValueProblem> CheckDeclaredValue(const SchemaKey& key, std::u16string_view value,
                                               bool fromOtherThemes) {
    switch (key.kind) {
        case ValueKind::colour:
            return CheckColourValue(value);
        case ValueKind::integer:
        case ValueKind::rectangle:
            return CheckInteger(key, value, fromOtherThemes);
        case ValueKind::file:
        case ValueKind::text:
            break;
    }
    return std::nullopt;
}

}  // namespace veneerkit::tool
