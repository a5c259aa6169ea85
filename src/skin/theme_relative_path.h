#pragma once

#include <string_view>

namespace veneerkit {

// True when a file value, read from a skin file in the theme sub-folder subFolder, names a path
// that stays inside the theme's own folder. Rooted values, drive names and ".." segments that
// climb above the theme folder do not; either separator counts.
bool StaysInsideTheme(std::u16string_view subFolder, std::u16string_view value);

}  // namespace veneerkit
