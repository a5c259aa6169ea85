// The two ways a command's result is printed on stdout: text for people, JSON for programs.
#pragma once

#include "cli/command_results.h"

namespace veneerkit::tool {

void WriteText(const CommandResult& result);
void WriteJson(const CommandResult& result);

}  // namespace veneerkit::tool
