// The theme --theme names: a display name, or the folder name of an installed theme, as the tool
// takes them.
#pragma once

#include <optional>
#include <string>

namespace viewer {

// The display name to select for argument; nothing when no installed theme has that name or
// folder name. The catalogue must be listed.
std::optional<std::wstring> ThemeNamedBy(const std::wstring& argument);

}  // namespace viewer
