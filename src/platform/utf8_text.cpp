/*
 * Converts text between UTF-8 and UTF-16 in two pairs of functions built on the same sequence
 * helpers. The plain pair puts U+FFFD for what is malformed, so the input cannot be had back from
 * the result; the lossless pair carries each malformed byte through as a lone surrogate. Both
 * decoders step through the bytes with DecodeSequence, which the lossless one calls only where
 * WellFormedLength has found a sequence. Both encoders take code points from NextCodePoint and
 * write them with AppendSequence.
 */
#include "platform/utf8_text.h"

#include <cstdint>
#include <cstring>

namespace veneerkit::platform {

namespace {

constexpr char16_t kReplacement = 0xFFFD;

bool IsContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Where a lead byte allows a narrower range for its second byte (overlong forms, surrogates,
// values past U+10FFFF), a second byte outside it spoils the pair: one U+FFFD for both bytes, as
// the Windows decoder gives.
bool SecondByteFits(unsigned char lead, unsigned char second) {
    switch (lead) {
        case 0xE0:
            return second >= 0xA0;
        case 0xED:
            return second <= 0x9F;
        case 0xF0:
            return second >= 0x90;
        case 0xF4:
            return second <= 0x8F;
        default:
            return true;
    }
}

bool EightAreAscii(const unsigned char* data) {
    std::uint64_t eight;
    std::memcpy(&eight, data, sizeof eight);
    // The mask tests the top bit of each byte alike, so the machine's byte order does not matter.
    return (eight & 0x8080808080808080u) == 0;
}

// Writes the units of one sequence starting at data[i], at most two; the bytes it took.
std::size_t DecodeSequence(const unsigned char* data, std::size_t i, std::size_t size,
                           char16_t*& write) {
    const unsigned char lead = data[i];
    int extra;
    char32_t code;
    // 80 to BF only continue a sequence, C0 and C1 could only begin overlong forms, and F5 to FF
    // would pass U+10FFFF: each of them falls to the last branch and is replaced alone.
    if (lead < 0x80) {
        *write++ = lead;
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3, code = lead & 0x07;
    } else {
        *write++ = kReplacement;
        return 1;
    }
    std::size_t taken = 1;
    while (static_cast<int>(taken) <= extra && i + taken < size &&
           IsContinuation(data[i + taken])) {
        code = code << 6 | (data[i + taken] & 0x3F);
        ++taken;
        // The spoiling byte is already counted, so ED A0 80 gives two U+FFFD: one for ED A0, one
        // for the stray 80.
        if (taken == 2 && !SecondByteFits(lead, data[i + 1])) break;
    }
    // taken includes the lead byte. E2 82 at the end of the input stops at 2 with extra at 2, and
    // becomes one U+FFFD.
    const bool complete = static_cast<int>(taken) > extra;
    const bool spoiled = taken >= 2 && !SecondByteFits(lead, data[i + 1]);
    if (!complete || spoiled) {
        *write++ = kReplacement;
    } else if (code >= 0x10000) {
        // U+1F600 leaves 0xF600 here: its upper ten bits, 0x3D, give D83D, and its lower ten,
        // 0x200, give DE00.
        code -= 0x10000;
        *write++ = static_cast<char16_t>(0xD800 + (code >> 10));
        *write++ = static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
        *write++ = static_cast<char16_t>(code);
    }
    return taken;
}

// The length of the well-formed sequence at data[i], or 0 when there is none there.
std::size_t WellFormedLength(const unsigned char* data, std::size_t i, std::size_t size) {
    const unsigned char lead = data[i];
    const std::size_t length = lead < 0x80                    ? 1
                               : lead >= 0xC2 && lead <= 0xDF ? 2
                               : lead >= 0xE0 && lead <= 0xEF ? 3
                               : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                              : 0;
    if (length == 0 || size - i < length) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if (!IsContinuation(data[i + k])) return 0;
    }
    // The second byte counts here too: ED B2 80 would otherwise decode to U+DC80, which encodes
    // back as the single byte 80.
    return length == 1 || SecondByteFits(lead, data[i + 1]) ? length : 0;
}

// Added to a malformed byte, so FF becomes U+DCFF. ASCII bytes are well-formed alone, hence
// nothing below U+DC80 arises.
constexpr char16_t kEscapedByteBase = 0xDC00;

bool IsEscapedByte(char32_t code) {
    return code >= kEscapedByteBase + 0x80 && code <= kEscapedByteBase + 0xFF;
}

bool IsSurrogate(char32_t code) {
    return code >= 0xD800 && code < 0xE000;
}

// The code point at text[i], a pair of surrogates taken together (i is left on the second); a
// lone surrogate comes as itself.
char32_t NextCodePoint(std::u16string_view text, std::size_t& i) {
    const char32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000)
        return 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    return code;
}

// Takes any code as it comes, so callers must deal with lone surrogates first. U+20AC gives E2 82
// AC.
void AppendSequence(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::u16string DecodeUtf8(std::string_view bytes) {
    // No input byte gives more than one unit, and the text is cut to what was written: filling it
    // first costs a fraction of decoding it.
    std::u16string out(bytes.size() + 1, u'\0');
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t size = bytes.size();
    char16_t* write = out.data();
    std::size_t i = 0;
    while (i < size) {
        // Sixteen ASCII bytes at once; the size test comes first, as it keeps both eight-byte
        // loads inside the input.
        if (size - i >= 16 && EightAreAscii(data + i) && EightAreAscii(data + i + 8)) {
            for (int k = 0; k < 16; ++k) write[k] = data[i + k];
            write += 16;
            i += 16;
        } else {
            i += DecodeSequence(data, i, size, write);
        }
    }
    // Shrinking keeps the allocation, and with it the spare unit.
    out.resize(static_cast<std::size_t>(write - out.data()));
    return out;
}

std::string EncodeUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // i may move on to a pair's second half here; the loop's own step then passes it.
        const char32_t code = NextCodePoint(text, i);
        AppendSequence(out, IsSurrogate(code) ? kReplacement : code);
    }
    return out;
}

std::u16string DecodeUtf8Lossless(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    char16_t units[2];
    for (std::size_t i = 0; i < bytes.size();) {
        if (WellFormedLength(data, i, bytes.size()) == 0) {
            // One byte only, then a fresh look at the next: E2 82 41 becomes U+DCE2, U+DC82 and
            // "A", where DecodeUtf8 gives one U+FFFD and "A".
            out += static_cast<char16_t>(kEscapedByteBase + data[i++]);
            continue;
        }
        char16_t* write = units;
        i += DecodeSequence(data, i, bytes.size(), write);
        out.append(units, static_cast<std::size_t>(write - units));
    }
    return out;
}

std::optional<std::string> EncodeUtf8Lossless(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t code = NextCodePoint(text, i);
        // Must be asked before IsSurrogate, whose range includes the escaped bytes.
        if (IsEscapedByte(code))
            out += static_cast<char>(code - kEscapedByteBase);
        else if (IsSurrogate(code))
            return std::nullopt;
        else
            AppendSequence(out, code);
    }
    return out;
}

}  // namespace veneerkit::platform
