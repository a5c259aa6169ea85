// The tool's subcommands, one registrar per file, each adding its commands to the table: their
// arguments and their run. A run gives what it found and its exit status, for a writer to print;
// failures are thrown as ToolError.
#pragma once

#include "cli/command_table.h"

namespace veneerkit::tool {

// themes, current, use
void AddThemeCommands(CommandTable& table);
// get, keys, file, int, rect, color
void AddOptionCommands(CommandTable& table);
void AddDumpCommand(CommandTable& table);
// Exit status 1 when a finding is at least as severe as --fail-on.
void AddLintCommand(CommandTable& table);
void AddPreviewCommand(CommandTable& table);
// Runs until the program is stopped.
void AddWatchCommand(CommandTable& table);
void AddSchemaCommand(CommandTable& table);
// new, pack, install, remove
void AddPackageCommands(CommandTable& table);
// lsp: the language server for editors, over stdin and stdout
void AddLanguageServerCommand(CommandTable& table);

}  // namespace veneerkit::tool
