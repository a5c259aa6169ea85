// The selected theme, remembered by display name in the settings store.
#pragma once

#include <string>
#include <string_view>

#include "skin/skin_context.h"

namespace veneerkit {

// The stored theme name ("Default" when none is stored), also left in storedThemeName.
const std::u16string& ReadStoredThemeName(SkinContext& context);
// The context's current theme name, read from the store first when refresh is nonzero or none is
// cached yet.
const std::u16string& GetCurrentThemeName(SkinContext& context, int refresh);
// Writes displayName as the selected theme; 1 when stored. Empty names and names too long to be
// read back whole are refused.
int SetThemeName(std::u16string_view displayName);

}  // namespace veneerkit
