/*
 * Sorts one line into header, entry or neither, and gives the positions of its parts as offsets
 * into the untrimmed line. The views in the result point into the caller's line, which must
 * outlive them.
 */
#include "editor_server/skin_line.h"

#include "ini/ini_reader.h"
#include "ini/profile_document.h"

namespace veneerkit::tool {

namespace {

// Works only when part is a view into line, so callers handle empty parts separately.
std::size_t Where(std::u16string_view part, std::u16string_view line) {
    return static_cast<std::size_t>(part.data() - line.data());
}

}  // namespace

SkinLine ReadSkinLine(std::u16string_view line) {
    SkinLine read;
    const std::u16string_view text = TrimBlanks(line);
    if (text.empty() || text.front() == u';') return read;
    if (text.front() == u'[') {
        // The last bracket closes the name, so "[a]b]" names "a]b", and text after it is ignored.
        const std::size_t close = text.rfind(u']');
        if (close == std::u16string_view::npos) return read;
        read.kind = SkinLine::Kind::header;
        read.name = TrimBlanks(text.substr(1, close - 1));
        // For "[]" the position is just after the opening bracket, where a name would be typed.
        read.nameBegin = read.name.empty() ? Where(text, line) + 1 : Where(read.name, line);
        return read;
    }
    read.equals = text.find(u'=');
    if (read.equals == std::u16string_view::npos) return read;
    const IniEntry entry = ReadEntry(text);
    read.kind = SkinLine::Kind::entry;
    read.name = entry.first;
    read.nameBegin = entry.first.empty() ? Where(text, line) : Where(entry.first, line);
    read.value = entry.second;
    // Found in the trimmed text, so the leading blanks are added back: in "  Color = 5" the sign
    // moves from 6 to 8, and the value begins at 10.
    read.equals += Where(text, line);
    read.valueBegin = entry.second.empty() ? read.equals + 1 : Where(entry.second, line);
    return read;
}

}  // namespace veneerkit::tool
