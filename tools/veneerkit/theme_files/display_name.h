// What makes a theme's display name (its Description) pass for another: characters drawn as
// nothing or reordering the text, spaces no skin file trims, spellings that differ only in their
// Unicode form. The catalogue lists names as they are; install and lint hold them to this.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace veneerkit::tool {

struct HiddenCharacter {
    std::size_t at = 0;  // the UTF-16 unit where it begins
    char32_t code = 0;
    std::string message;  // "holds U+202E, a bidirectional control, which reorders ..."
};

// The first character of name that a reader cannot see where it stands: a bidirectional control
// (U+202A to U+202E, U+2066 to U+2069, U+200E, U+200F, U+061C), any other default-ignorable code
// point (U+200B, U+2060, U+FEFF, ...), or a space other than U+0020 at the start or the end.
std::optional<HiddenCharacter> FindHiddenCharacter(std::u16string_view name);

// What two names that look alike have in common: NFC, without default-ignorable code points,
// every space separator as U+0020.
std::u16string LookAlikeKey(std::u16string_view name);

// "U+202E": the code point as it is written in messages.
std::string CodePointName(char32_t code);

}  // namespace veneerkit::tool
