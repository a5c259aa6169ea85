// The few Unicode properties the tool compares and checks names by, from tables generated at build
// time out of the Unicode Character Database.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace veneerkit::tool {

// The code point at text[at], a surrogate pair read as one; at moves past it. A lone surrogate
// is returned as it is.
char32_t NextCodePoint(std::u16string_view text, std::size_t& at);
void AppendCodePoint(std::u16string& text, char32_t code);

// Canonical combining class: 0 for a starter.
unsigned CombiningClass(char32_t code);
// Simple case folding (CaseFolding.txt statuses C and S): one code point to one.
char32_t FoldCase(char32_t code);
// Default_Ignorable_Code_Point: drawn as nothing, such as U+200B and U+FEFF.
bool IsDefaultIgnorable(char32_t code);
// The bidirectional formatting characters, which reorder the text around them: U+061C, U+200E,
// U+200F, U+202A to U+202E and U+2066 to U+2069.
bool IsBidiControl(char32_t code);
// General category Zs: U+0020, U+00A0, U+2000 to U+200A and the like.
bool IsSpaceSeparator(char32_t code);

}  // namespace veneerkit::tool
