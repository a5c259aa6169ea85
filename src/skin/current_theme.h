// The theme a module's skins come from.
#pragma once

#include <string>

#include "skin/skin_context.h"

namespace veneerkit {

// The context's current theme name, read from the store first when refreshing or when none is
// cached yet.
const std::u16string& GetCurrentThemeName(SkinContext& context, bool refresh);
// The current theme's folder in the context's own catalogue, with a trailing separator.
std::u16string GetCurrentThemeFolder(SkinContext& context);

}  // namespace veneerkit
