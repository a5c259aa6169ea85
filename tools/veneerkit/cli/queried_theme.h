// The theme a query reads: the one named by --theme, whichever is selected, or the selected one.
// A query never writes the store, so an author can ask about the theme being edited while every
// host goes on with the user's choice.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace veneerkit::tool {

// Adds --theme NAME|FOLDER, filling theme.
void AddThemeOption(CLI::App& command, std::string& theme);
// The display name of the theme named (UTF-8) by its display name or folder name; empty for an
// empty name, which leaves the choice to the store. A ToolError when no listed theme has it.
std::u16string QueriedThemeName(const std::string& theme);

}  // namespace veneerkit::tool
