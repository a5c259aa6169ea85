// What a skin value looks like it is meant to be, as lint and preview read it.
#pragma once

#include <string>
#include <string_view>

namespace veneerkit::tool {

// "#RRGGBB" (or bare "RRGGBB"), or "r,g,b" bare or inside "rgb(" ... ")", each number 0-255.
bool IsWellFormedColour(std::u16string_view text);
// A key named for a colour, or a value written in one of the colour forms; value is not empty.
bool LooksLikeColour(const std::u16string& key, const std::u16string& value);
// A value with a separator, or ending in the extension of a file a theme ships.
bool LooksLikeFilePath(const std::u16string& value);

}  // namespace veneerkit::tool
