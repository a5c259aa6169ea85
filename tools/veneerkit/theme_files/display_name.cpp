/*
 * Walks a UTF-16 name one code point at a time, either to report the first character a reader
 * would miss or to fold the name into a key under which look-alikes compare equal. NextCodePoint
 * moves the index past what it returns, so neither loop increments it.
 */
#include "theme_files/display_name.h"

#include <cstdio>

#include "theme_files/unicode_normalization.h"
#include "theme_files/unicode_properties.h"

namespace veneerkit::tool {

std::string CodePointName(char32_t code) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
    return name;
}

std::optional<HiddenCharacter> FindHiddenCharacter(std::u16string_view name) {
    for (std::size_t at = 0; at < name.size();) {
        const std::size_t begin = at;
        const char32_t code = NextCodePoint(name, at);
        // Asked first, because these controls are default-ignorable too and would otherwise get
        // the vaguer message below.
        if (IsBidiControl(code))
            return HiddenCharacter{begin, code,
                                   "holds " + CodePointName(code) +
                                       ", a bidirectional control, which reorders the text "
                                       "around it"};
        if (IsDefaultIgnorable(code))
            return HiddenCharacter{begin, code,
                                   "holds " + CodePointName(code) + ", which is drawn as nothing"};
        // at is already past this character, so reaching the size means it is the last one.
        if (code != u' ' && IsSpaceSeparator(code) && (begin == 0 || at == name.size()))
            return HiddenCharacter{begin, code,
                                   std::string(begin == 0 ? "begins" : "ends") + " with " +
                                       CodePointName(code) +
                                       ", a space that no skin file trims, unseen there"};
    }
    return std::nullopt;
}

std::u16string LookAlikeKey(std::u16string_view name) {
    std::u16string visible;
    visible.reserve(name.size());
    for (std::size_t at = 0; at < name.size();) {
        const char32_t code = NextCodePoint(name, at);
        if (IsDefaultIgnorable(code)) continue;
        AppendCodePoint(visible, IsSpaceSeparator(code) ? U' ' : code);
    }
    // Normalised last: dropping U+200B from e, U+200B, U+0301 brings the accent next to its
    // letter, and only then can they compose.
    return ToNfc(visible);
}

}  // namespace veneerkit::tool
