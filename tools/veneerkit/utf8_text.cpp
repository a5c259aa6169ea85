/*
 * Converts between UTF-8 and UTF-16 one code point at a time, and quotes text for messages. Both
 * directions decode a code point, put U+FFFD in place of what is malformed, and pass the result to
 * an append helper. Neither direction fails, so callers have no error to handle.
 */
#include "utf8_text.h"

#include <cstdint>

namespace veneerkit::tool {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t point) {
    if (point < 0x10000) {
        out += static_cast<char16_t>(point);
    } else {
        point -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (point >> 10));
        out += static_cast<char16_t>(0xDC00 + (point & 0x3FF));
    }
}

// The lead byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
// The caller has already replaced surrogates.
void AppendUtf8(std::string& out, char32_t point) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

std::u16string Utf8ToU16(std::string_view text) {
    std::u16string out;
    // Enough for the whole result, since no sequence yields more units than it has bytes.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // char may be signed, so the byte is made unsigned before the comparisons.
        const auto lead = static_cast<std::uint8_t>(text[i]);
        std::size_t length = 0;
        char32_t point = 0;
        // The least code point that needs this length. It catches overlong forms: C0 80 decodes to
        // 0, below 0x80.
        char32_t smallest = 0;
        if (lead < 0x80) {
            length = 1, point = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, point = lead & 0x1F, smallest = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, point = lead & 0x0F, smallest = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, point = lead & 0x07, smallest = 0x10000;
        }
        // Counts the bytes to step over, at least one, so the loop always advances even when the
        // lead is invalid and length stays 0.
        std::size_t taken = 1;
        bool valid = length != 0;
        for (; valid && taken < length; ++taken) {
            if (i + taken >= text.size()) {
                valid = false;
                break;
            }
            const auto next = static_cast<std::uint8_t>(text[i + taken]);
            // The byte that breaks the sequence is not counted in taken and is read again as a
            // lead: C3 41 gives U+FFFD and then "A".
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            point = (point << 6) | (next & 0x3F);
        }
        // These sequences are complete, so they are stepped over whole: ED A0 80, a surrogate,
        // gives a single U+FFFD.
        if (valid && (point < smallest || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)))
            valid = false;
        AppendUtf16(out, valid ? point : kReplacement);
        i += taken;
    }
    return out;
}

std::string U16ToUtf8(std::u16string_view text) {
    std::string out;
    // Only a starting size; a unit may need up to three bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t point = text[i];
        if (point >= 0xD800 && point <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            point = 0x10000 + ((point - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            // Steps over the second half of the pair, which would otherwise be replaced as a lone
            // surrogate.
            ++i;
        } else if (point >= 0xD800 && point <= 0xDFFF) {
            point = kReplacement;
        }
        AppendUtf8(out, point);
    }
    return out;
}

}  // namespace veneerkit::tool

namespace veneerkit::tool {

std::string Quoted(std::u16string_view text) { return '"' + U16ToUtf8(text) + '"'; }

}  // namespace veneerkit::tool
