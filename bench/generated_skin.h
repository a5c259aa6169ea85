// Skin files of the shape real themes have (many sections of a few keys), grown to a chosen size,
// for timing loads and lookups on something bigger than a test fixture.
#pragma once

#include <cstddef>
#include <string>

namespace veneerkit::bench {

struct GeneratedSkin {
    std::string text;  // ASCII, CRLF line ends, as themes made on Windows are
    std::size_t sectionCount = 0;
};

// "Control" followed by the index in five digits, e.g. Control00042.
std::string GeneratedSectionName(std::size_t index);

// How the keys of a generated skin are named and grouped.
enum class SkinShape {
    // Sections named by GeneratedSectionName from index 0 on, each holding the ten keys of a
    // control (Image, Left, Top, Width, Height, TextColor, BackColor, Caption, FontName, FontSize).
    sameKeys,
    // The same sections, each of twenty keys whose names no other section has.
    distinctKeys,
    // Four sections that share the file, each of many keys of names of their own.
    largeSections,
};

// A skin of that shape, until the text reaches minimumBytes. firstLines goes before the first
// section.
GeneratedSkin GenerateSkin(std::size_t minimumBytes, const std::string& firstLines = {},
                           SkinShape shape = SkinShape::sameKeys);

}  // namespace veneerkit::bench
