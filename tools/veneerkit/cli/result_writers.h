// The ways a command's result is printed on stdout: text for people, JSON for programs, and for
// lint SARIF 2.1.0, which code scanning reads.
#pragma once

#include "cli/command_results.h"

namespace veneerkit::tool {

enum class OutputFormat { text, json, sarif };

void WriteText(const CommandResult& result);
void WriteJson(const CommandResult& result);
void WriteSarif(const LintResult& lint);

}  // namespace veneerkit::tool
