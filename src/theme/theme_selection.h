// The selected theme, remembered by display name in the settings store.
#pragma once

#include <string>
#include <string_view>

namespace veneerkit {

// The stored theme name, "Default" when none is stored.
std::u16string ReadStoredThemeName();
// Writes displayName as the selected theme; true when stored. Empty names and names too long to be
// read back whole are refused.
bool SelectTheme(std::u16string_view displayName);

}  // namespace veneerkit
