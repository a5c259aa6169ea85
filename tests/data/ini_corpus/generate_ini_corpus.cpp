// Writes the generated part of the INI corpus into the folder given: the byte-exact cases
// (BOMs, NULs, line ends, broken UTF-8) and random skin-like files with odd spacing.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Case = std::pair<std::string, std::string>;

// The last line gets the end too: Lines({"[S]", "a=1"}) is "[S]\r\na=1\r\n". The elements are C
// strings, so a NUL inside one would cut it short; texts with NULs are put together without this
// function.
std::string Lines(std::initializer_list<const char*> lines, const std::string& end = "\r\n") {
    std::string text;
    for (const char* line : lines) text += std::string(line) + end;
    return text;
}

// UTF-16 of UTF-8 text with a byte order mark, low byte first unless bigEndian.
std::string Utf16(const std::string& utf8, bool bigEndian) {
    // Decodes to code points, then splits them into units. The length comes from the lead byte and
    // the bytes after it are masked without a check, so the input has to be well-formed UTF-8.
    std::u16string units;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int extra = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
        // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
        // further bytes. E6 B5 B7 gives 6, then 0x1B5, then 0x6D77.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += 1 + extra;
        // A code point above 0xFFFF becomes a surrogate pair: 0x1F600 less 0x10000 is 0xF600,
        // whose upper bits 0x3D give D83D and whose lower ten bits 0x200 give DE00.
        if (code >= 0x10000) {
            units += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            units += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            units += static_cast<char16_t>(code);
        }
    }
    // The mark takes the first two bytes in either order, so callers that want the text without it
    // use substr(2).
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

const std::string kUtf8Bom = "\xEF\xBB\xBF";

std::vector<Case> ByteCases() {
    using namespace std::string_literals;
    std::vector<Case> cases;
    // The literal is split after \xA9 because a hex escape takes in the hex digits that follow,
    // and the "a" of "an" is one.
    const std::string accented = Lines({"[S\xC3\xA9]",
                                        "k=Oc\xC3\xA9"
                                        "an \xE6\xB5\xB7",
                                        "m=2"});
    cases.emplace_back("encoding_utf16le.ini", Utf16(accented, false));
    cases.emplace_back("encoding_utf16be.ini", Utf16(accented, true));
    cases.emplace_back("encoding_utf8_bom.ini", kUtf8Bom + accented);
    cases.emplace_back("bomless_utf8_non_ascii.ini", accented);
    // The single byte E9 is followed here by "]" or "a", which makes the text invalid as UTF-8.
    cases.emplace_back("bomless_cp1252_non_ascii.ini", Lines({"[S\xE9]",
                                                              "k=Oc\xE9"
                                                              "an",
                                                              "m=2"}));
    cases.emplace_back("encoding_ascii.ini", Lines({"[S]", "k=Ocean"}));
    std::string unmarked = Utf16(Lines({"[S]", "k=v"}), false).substr(2);
    cases.emplace_back("encoding_utf16le_without_bom.ini", unmarked);
    cases.emplace_back("encoding_bom_only_utf8.ini", kUtf8Bom);
    cases.emplace_back("encoding_bom_only_utf16le.ini", "\xFF\xFE");
    cases.emplace_back("encoding_utf16le_odd_byte.ini", Utf16(Lines({"[S]", "a=1"}), false) + "x");
    cases.emplace_back("encoding_utf16be_odd_byte.ini", Utf16(Lines({"[S]", "a=1"}), true) + "x");
    // Sixteen bytes are the mark (2), "[S]\r\n" (10) and "a=" (4). In place of the "x" comes D800,
    // a high surrogate followed by "y" and not by a low one.
    cases.emplace_back(
        "encoding_utf16le_lone_surrogate.ini",
        Utf16(Lines({"[S]", "a=x"}), false).substr(0, 16) + "\x00\xD8"s + "y\0\r\0\n\0"s);
    // Most keys name what is wrong in their value; emoji is a valid sequence among them. "toobig"
    // would decode to 0x110000, one past the last code point, "surrogate" to D800, and "overlong2"
    // to 0 spread over two bytes.
    cases.emplace_back(
        "encoding_utf8_bom_invalid.ini",
        kUtf8Bom + Lines({"[S]", "ff=x\xFFy", "c3=x\xC3y", "cut=\xE6\xB5", "emoji=\xF0\x9F\x98\x80",
                          "overlong2=a\xC0\x80z", "overlong3=a\xE0\x80\x80z",
                          "surrogate=a\xED\xA0\x80z", "toobig=a\xF4\x90\x80\x80z", "f8=a\xF8z",
                          "cont=a\x80\x80z", "cutfour=a\xF0\x9F\x98z", "[\xFE\xFFname]", "k=v"}));
    // The blanks before or around the values are U+00A0, U+3000, U+2003, U+0085 and U+001F. A
    // vertical tab and a U+3000 also fill a line each on their own.
    cases.emplace_back("encoding_utf16le_unicode_blanks.ini",
                       Utf16(Lines({"[W]", "k1=\xC2\xA0v\xC2\xA0", "k2=\xE3\x80\x80v\xE3\x80\x80",
                                    "k3=\xE2\x80\x83v", "k4=\xC2\x85v\xC2\x85", "k5=\x1Fv\x1F",
                                    "\v", "\xE3\x80\x80", "[S]\u2028a=1"}),
                             false));
    cases.emplace_back("encoding_utf16le_case.ini",
                       Utf16(Lines({"[\xC3\xA9]", "k\xC3\x89y=1", "[\xD0\x94\xD0\xBE\xD0\xBC]",
                                    "\xD0\xBA=2", "[stra\u00DFe]", "K=3"}),
                             false));
    // The same five lines appear under each ending, so these files differ in the ending alone.
    for (const auto& [name, end] :
         std::vector<std::pair<const char*, const char*>>{{"lines_crlf.ini", "\r\n"},
                                                          {"lines_lf.ini", "\n"},
                                                          {"lines_cr.ini", "\r"},
                                                          {"lines_cr_cr_lf.ini", "\r\r\n"},
                                                          {"lines_lf_cr.ini", "\n\r"}}) {
        cases.emplace_back(name, Lines({"[S]", "a=1", "b=2", "[T]", "c=3"}, end));
    }
    cases.emplace_back("lines_no_final_end.ini", "[S]\r\na=1\r\nb=2\r\n[T]\r\nc=3");
    cases.emplace_back("lines_form_feed.ini", "[S]\fa=1\fb=2\f[T]\fc=3");
    // The s suffix keeps the whole literal; as a C string it would stop at the first NUL. The NULs
    // stand in values, keys and section names, and on a line of their own.
    cases.emplace_back("nul_in_parts.ini",
                       "[S]\r\nk=ab\0cd\r\nm=2\r\nn\0=v\r\na\0b\r\nb\0\r\n\0\r\n\0[X]\r\n"
                       "ab \0 cd = ef \0 gh \r\n\0=v\r\n[T]\r\nt=1\r\n[X\0]\r\nx=1\r\n[\0S]\r\n"
                       "s=1\r\n[\0\r\n[a \0]\r\ny=2\r\n[ \0b]\r\nz=3\r\n"s);
    // One NUL unit joins two converted halves. The mark of the second half is cut off, or it would
    // land in the middle of the value.
    cases.emplace_back("nul_utf16le.ini", Utf16("[S]\r\nk=ab", false) + "\0\0"s +
                                              Utf16("cd\r\nm=2\r\n", false).substr(2));
    cases.emplace_back("file_empty.ini", "");
    cases.emplace_back("file_one_bracket.ini", "[");
    cases.emplace_back("file_one_letter.ini", "a");
    cases.emplace_back("file_blank_lines.ini", "\r\n \r\n\t\r\n");
    // Here entries without a key come one at a time; the next case has them in runs, also across
    // an empty line and a comment.
    cases.emplace_back("empty_key_single.ini",
                       Lines({"[S]", "=x", "a=1", "=y", "b=2", "=", "c=3", " = z"}));
    cases.emplace_back("empty_key_run.ini",
                       Lines({"[S]", "a=1", "=x", "=y", "c=3", "=z", "", "=w", ";c", "=v"}));
    return cases;
}

std::string Repeat(char unit, std::size_t count) {
    return std::string(count, unit);
}

std::vector<Case> LongCases() {
    std::vector<Case> cases;
    // 298 letters and "XY" make a value of 300 with a recognisable end. 40000 and 70000 lie past
    // 32767 and 65535, the largest signed and unsigned 16-bit counts.
    cases.emplace_back("long_values.ini",
                       Lines({"[S]"}) + "long=" + Repeat('V', 298) + "XY\r\n" +
                           "v1500=" + Repeat('a', 1500) + "\r\nv40000=" + Repeat('b', 40000) +
                           "\r\nv70000=" + Repeat('c', 70000) + "\r\nq=\"" + Repeat('q', 40000) +
                           "\"\r\n" + Repeat('K', 2000) + "=long key\r\n[" + Repeat('N', 2000) +
                           "]\r\nk=in a long name\r\n");
    // The 3000 entries come to 82890 characters without their line ends, so this single section is
    // longer than a 16-bit count can hold. A second section follows, to be found behind it.
    std::string big = "[Big]\r\n";
    for (int i = 0; i < 3000; ++i)
        big += "key" + std::to_string(i) + "=" + Repeat('x', 20) + "\r\n";
    big += "[After]\r\nk=1\r\n";
    cases.emplace_back("long_section.ini", big);
    return cases;
}

// A small linear congruential generator, so the files are the same on every machine.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed) {}
    std::uint32_t Below(std::uint32_t bound) {
        // The state wraps modulo 2^32, as unsigned arithmetic does. The low bits of such a
        // generator repeat after short periods, so eight are dropped before the remainder is
        // taken. The bound must not be 0, nor may a list given to Pick be empty.
        state_ = state_ * 1664525u + 1013904223u;
        return (state_ >> 8) % bound;
    }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[Below(static_cast<std::uint32_t>(items.size()))];
    }

private:
    std::uint32_t state_;
};

std::string RandomFile(Random& random, bool nonAscii) {
    // Repeated elements weight the draw: no blank at all has 2 chances in 8, and \r\n has 2 in 4.
    // The end is drawn anew for each line, so one file can mix several.
    const std::vector<std::string> blanks{"", "", " ", "  ", "\t", " \t ", "\v", "\f"};
    const std::vector<std::string> ends{"\r\n", "\r\n", "\n", "\r"};
    const std::vector<std::string> sections{"Skin",   "skin",   "SKIN",   "Colors", "Fonts",
                                            "Button", "button", "Window", "List",   "Edit"};
    const std::vector<std::string> keys{"Description", "description", "Image",         "image",
                                        "Color",       "Font",        "Pos",           "Width",
                                        "Height",      "Text",        "Key With Space"};
    std::vector<std::string> values{"",           "1",        "255,0,0",     "img\\button.png",
                                    "\"quoted\"", "'single'", "a = b",       "val ; inline",
                                    "\"open",     "close'",   " spaced out "};
    if (nonAscii) {
        values.insert(values.end(),
                      {"Oc\xC3\xA9"
                       "an",
                       "\xE6\xB5\xB7", "\xD0\x94\xD0\xBE\xD0\xBC", "\xF0\x9F\x98\x80"});
    }
    std::string text;
    const std::uint32_t lines = 20 + random.Below(60);
    for (std::uint32_t i = 0; i < lines; ++i) {
        const std::string& end = random.Pick(ends);
        // Of the ten numbers, two give a section header, one each a comment, a key without an
        // equals sign and a blank line, and the remaining five a key with a value.
        switch (random.Below(10)) {
            case 0:
            case 1:
                text += random.Pick(blanks) + "[" + random.Pick(blanks) + random.Pick(sections) +
                        random.Pick(blanks) + "]" + random.Pick(blanks) + end;
                break;
            case 2:
                text += random.Pick(blanks) + "; comment " + random.Pick(values) + end;
                break;
            case 3:
                text += random.Pick(blanks) + random.Pick(keys) + random.Pick(blanks) + end;
                break;
            case 4:
                text += random.Pick(blanks) + end;
                break;
            default:
                text += random.Pick(blanks) + random.Pick(keys) + random.Pick(blanks) + "=" +
                        random.Pick(blanks) + random.Pick(values) + random.Pick(blanks) + end;
        }
    }
    return text;
}

std::vector<Case> RandomCases() {
    std::vector<Case> cases;
    // One generator runs through all these files and keeps its state, so a change to the number of
    // files or to the draws in RandomFile also changes the files made after it.
    Random random(20240601);
    for (int i = 0; i < 8; ++i)
        cases.emplace_back("random_ascii_" + std::to_string(i) + ".ini", RandomFile(random, false));
    for (int i = 0; i < 3; ++i) {
        // One text goes out in three encodings, so the three files differ in bytes but not in
        // characters.
        const std::string text = RandomFile(random, true);
        cases.emplace_back("random_utf8_bom_" + std::to_string(i) + ".ini", kUtf8Bom + text);
        cases.emplace_back("random_utf16le_" + std::to_string(i) + ".ini", Utf16(text, false));
        cases.emplace_back("random_utf16be_" + std::to_string(i) + ".ini", Utf16(text, true));
    }
    return cases;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: generate_ini_corpus FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    for (auto* group : {&ByteCases, &LongCases, &RandomCases}) {
        for (const auto& [name, bytes] : (*group)()) {
            // Binary mode keeps line ends as given where a text stream might translate them. The
            // folder has to exist, since opening a file does not create it.
            std::ofstream file(folder + "/" + name, std::ios::binary | std::ios::trunc);
            file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
            if (!file) {
                std::fprintf(stderr, "cannot write %s\n", name.c_str());
                return 1;
            }
        }
    }
    return 0;
}
