// The skins folder the tool works on: the one a host beside the tool would use, or --skins.
#pragma once

#include <optional>
#include <string>

namespace veneerkit::tool {

// Makes the core scan chosen (made absolute) instead of the folder beside the tool, then checks
// that the folder can be listed; a ToolError with the usage status when it cannot.
void ChooseSkinsFolder(const std::optional<std::string>& chosen);

}  // namespace veneerkit::tool
