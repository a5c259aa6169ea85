// Prints what the three private-profile reads deliver for each INI file given, so that the output
// of the library's reader can be compared byte for byte with the Windows functions'.
//
// Every buffer is pre-filled with 0xFFFF (printed "~") and followed by guard slots, so the dump
// shows which slots a call wrote, and a "past-end" line when it wrote beyond the capacity.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#endif

#include "profile_reads.h"

namespace {

// U+FFFF is a noncharacter, which ordinary text does not contain, so a slot that still holds it is
// taken as not written.
constexpr char16_t kUntouched = 0xFFFF;
constexpr std::uint32_t kGuardSlots = 4;
constexpr std::uint32_t kListCapacity = 1 << 20;
constexpr std::uint32_t kValueCapacity = 1 << 17;

// The dump of the file at hand, written out when the file is done.
std::string out;
// Set in main before the first file. DumpFile points it at a file with Open, and the Read
// functions below then work on that file.
std::unique_ptr<ProfileReads> reads;

// Expects a code point up to 0x10FFFF that is not a surrogate; AppendEscaped deals with those
// first. 0xE9 becomes 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Control characters are escaped, so a report stays on one line, and a real "~" gets a backslash
// to tell it from an unwritten slot. The test for a full pair must come before the one for a
// single surrogate, or pairs would print as two halves: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
// 0x1F600.
void AppendEscaped(std::string& out, std::u16string_view text) {
    char hex[16];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == kUntouched) {
            out += '~';
        } else if (unit == u'\0') {
            out += "\\0";
        } else if (unit == u'\\' || unit == u'~' || unit == u'"') {
            out += '\\';
            out += static_cast<char>(unit);
        } else if (unit < 0x20 || unit == 0x7F) {
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(unit));
            out += hex;
        } else if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() &&
                   text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
        } else if (unit >= 0xD800 && unit < 0xE000) {
            std::snprintf(hex, sizeof hex, "\\u%04X", static_cast<unsigned>(unit));
            out += hex;
        } else {
            AppendUtf8(out, unit);
        }
    }
}

class Buffer {
public:
    explicit Buffer(std::uint32_t capacity)
        : capacity_(capacity), units_(capacity + kGuardSlots, kUntouched) {}
    char16_t* data() { return units_.data(); }
    std::uint32_t capacity() const { return capacity_; }
    std::u16string_view Written(std::uint32_t result) const {
        // Goes up to three slots past the result, within the capacity, so that terminators and
        // untouched slots show: result 5 in capacity 10 gives 8 slots.
        const std::size_t shown = std::min<std::size_t>(capacity_, std::size_t{result} + 3);
        return std::u16string_view(units_.data(), shown);
    }
    std::u16string_view Guard() const {
        return std::u16string_view(units_.data() + capacity_, kGuardSlots);
    }

private:
    std::uint32_t capacity_;
    std::u16string units_;
};

// One line per call: what was asked, the result and the slots written; a second line when the
// call wrote past the capacity.
void Report(const std::string& call, const Buffer& buffer, std::uint32_t result) {
    out += call + " cap=" + std::to_string(buffer.capacity()) + " ret=" + std::to_string(result) +
           " | ";
    AppendEscaped(out, buffer.Written(result));
    out += '\n';
    const std::u16string_view guard = buffer.Guard();
    if (std::any_of(guard.begin(), guard.end(), [](char16_t unit) { return unit != kUntouched; })) {
        out += "past-end " + call + " cap=" + std::to_string(buffer.capacity()) + " | ";
        AppendEscaped(out, guard);
        out += '\n';
    }
}

std::string Describe(const char* call, std::initializer_list<std::u16string_view> arguments) {
    std::string described = call;
    for (const auto argument : arguments) {
        described += " \"";
        AppendEscaped(described, argument);
        described += '"';
    }
    return described;
}

// An empty item ends the list, and a last item without its NUL is dropped: "a\0bc\0" gives a and
// bc, "a\0bc" just a.
std::vector<std::u16string> SplitList(std::u16string_view list) {
    std::vector<std::u16string> items;
    for (std::size_t begin = 0; begin < list.size();) {
        const std::size_t end = list.find(u'\0', begin);
        if (end == begin || end == std::u16string_view::npos) break;
        items.emplace_back(list.substr(begin, end - begin));
        begin = end + 1;
    }
    return items;
}

// Capacities around a full length: the tiny ones, an exact fit and just above it.
std::vector<std::uint32_t> CapacitiesAround(std::uint32_t length) {
    // The set sorts and removes overlaps: length 2 gives 0 to 5, six capacities instead of nine.
    std::set<std::uint32_t> capacities{0, 1, 2, 3, 4, length, length + 1, length + 2, length + 3};
    return {capacities.begin(), capacities.end()};
}

std::u16string UpperAscii(std::u16string text) {
    for (char16_t& unit : text) {
        if (unit >= u'a' && unit <= u'z') unit = static_cast<char16_t>(unit - (u'a' - u'A'));
    }
    return text;
}

std::u16string ReadNames(std::uint32_t capacity) {
    Buffer buffer(capacity);
    const std::uint32_t result = reads->SectionNames(buffer.data(), capacity);
    Report("names", buffer, result);
    // Cuts off the slots that Written shows past the result. The text is copied because the view
    // points into the local buffer.
    return std::u16string(buffer.Written(result).substr(0, std::min(result, capacity)));
}

std::u16string ReadSection(const std::u16string& section, std::uint32_t capacity) {
    Buffer buffer(capacity);
    const std::uint32_t result = reads->Section(section, buffer.data(), capacity);
    Report(Describe("section", {section}), buffer, result);
    return std::u16string(buffer.Written(result).substr(0, std::min(result, capacity)));
}

std::uint32_t ReadString(const std::u16string& section, const std::u16string& key,
                         std::uint32_t capacity) {
    Buffer buffer(capacity);
    const std::uint32_t result = reads->String(section, key, buffer.data(), capacity);
    Report(Describe("string", {section, key}), buffer, result);
    return result;
}

void DumpFile(const std::string& file) {
    const std::u16string path(file.begin(), file.end());
    // Without a separator find_last_of gives npos, and npos + 1 is 0, so the whole name is
    // printed. Leaving out the folder keeps dumps made in different places comparable.
    out += "== " + file.substr(file.find_last_of("/\\") + 1) + "\n";
    reads->Open(path);

    // The wide read comes first because its length decides the tight capacities.
    const std::u16string names = ReadNames(kListCapacity);
    for (const std::uint32_t capacity : CapacitiesAround(static_cast<std::uint32_t>(names.size())))
        ReadNames(capacity);

    const std::vector<std::u16string> listed = SplitList(names);
    // The empty name is asked for in every file. Repeated names are kept once, by exact spelling,
    // so Skin and skin stay two; the variants after this go through the list with its repeats.
    std::vector<std::u16string> sections{u""};
    for (const auto& name : listed) {
        if (std::find(sections.begin(), sections.end(), name) == sections.end())
            sections.push_back(name);
    }
    for (const auto& name : listed) {
        ReadSection(UpperAscii(name), kListCapacity);
        ReadSection(u" " + name, kListCapacity);
    }
    ReadSection(u"no such section", kListCapacity);

    for (std::size_t index = 0; index < sections.size(); ++index) {
        const std::u16string& section = sections[index];
        const std::u16string entries = ReadSection(section, kListCapacity);
        // The tight reads go to index 1, the first named section, or to the empty name at index 0
        // when the file lists no other.
        const bool first = index == std::min<std::size_t>(1, sections.size() - 1);
        if (first) {
            for (const std::uint32_t capacity :
                 CapacitiesAround(static_cast<std::uint32_t>(entries.size())))
                ReadSection(section, capacity);
        }
        const std::vector<std::u16string> lines = SplitList(entries);
        for (std::size_t line = 0; line < lines.size(); ++line) {
            const std::u16string& entry = lines[line];
            // The key ends at the first equals sign, so "a=b=c" splits into a and "b=c". Without
            // one the key is the whole entry and the value below is empty.
            const std::u16string key = entry.substr(0, entry.find(u'='));
            const std::uint32_t length = ReadString(section, key, kValueCapacity);
            // Asks for the same entry in capitals, then with blanks around both names, so the dump
            // records whether each spelling finds it.
            ReadString(UpperAscii(section), UpperAscii(key), kValueCapacity);
            ReadString(u" " + section + u"\t", u"\t" + key + u" ", kValueCapacity);
            const std::u16string value =
                entry.size() > key.size() ? entry.substr(key.size() + 1) : u"";
            const bool quoted = !value.empty() && (value.front() == u'"' || value.front() == u'\'');
            // Each entry chosen here costs up to nine more reads, so apart from quoted values just
            // the first eight entries of one section get them.
            if ((first && line < 8) || quoted) {
                for (const std::uint32_t capacity : CapacitiesAround(length))
                    ReadString(section, key, capacity);
            }
        }
        ReadString(section, u"no such key", kValueCapacity);
    }
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
    // In text mode Windows would turn \n into \r\n, and the dumps would no longer match byte for
    // byte.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    if (argc < 2) {
        std::fprintf(stderr, "usage: ini_dump FILE...\n");
        return 2;
    }
    reads = MakeProfileReads();
    for (int i = 1; i < argc; ++i) {
        DumpFile(argv[i]);
        std::fwrite(out.data(), 1, out.size(), stdout);
        out.clear();
    }
    // Flushing here lets a failure to write the remaining output show in the exit code.
    return std::fflush(stdout) == 0 ? 0 : 1;
}
