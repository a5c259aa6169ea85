// One line of an editor's text read as the library's parse reads a line, for what the cursor is
// on: a section header, a key and its value, or neither. Only the line is looked at, so that a
// keystroke costs the line and not the file.
#pragma once

#include <cstddef>
#include <string_view>

namespace veneerkit::tool {

struct SkinLine {
    enum class Kind { other, header, entry };
    Kind kind = Kind::other;
    std::u16string_view name;   // the section's, or the key as a lookup matches it
    std::size_t nameBegin = 0;  // in the line
    std::u16string_view value;  // as the library reads it: trimmed, cut at ";"
    std::size_t valueBegin = 0;
    std::size_t equals = std::u16string_view::npos;  // where the "=" is, in an entry
};

SkinLine ReadSkinLine(std::u16string_view line);

}  // namespace veneerkit::tool
