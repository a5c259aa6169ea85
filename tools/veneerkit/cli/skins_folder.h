// The skins folder the tool works on: the one a host beside the tool would use, or --skins.
#pragma once

#include <optional>
#include <string>

namespace veneerkit::tool {

// Makes the core scan chosen (made absolute) instead of the folder beside the tool, then checks
// that the folder can be listed; a ToolError with the usage status when it cannot. Gives the
// folder as the user names it, for the paths lint prints: chosen as given, else the folder
// relative to the current one; with a separator at its end.
std::u16string ChooseSkinsFolder(const std::optional<std::string>& chosen);

}  // namespace veneerkit::tool
