// The ways a command's result is printed on stdout: text for people, JSON for programs, and for
// lint SARIF 2.1.0, which code scanning reads.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "checks/theme_lint.h"
#include "cli/command_results.h"

namespace veneerkit::tool {

void WriteText(const CommandResult& result);
// A finding as text writes it: "path:line:column: severity: message [rule]", the path below the
// skins folder as the user names it.
std::string FindingLine(const std::u16string& shownSkinsFolder, const LintFinding& finding);
void WriteJson(const CommandResult& result);

// lint's output, written as the findings come rather than held: a theme may give more findings
// than are wise to hold. Each finding is written as it is added.
class LintWriter : public FindingSink {
public:
    // run: what the lint checks (its themes, how many skin files, the folder and the schema), its
    // findings not yet known.
    virtual void Begin(const LintResult& run) = 0;
    // allowed: the findings a comment left out.
    virtual void End(std::size_t allowed) = 0;
};

std::unique_ptr<LintWriter> MakeTextLintWriter();
std::unique_ptr<LintWriter> MakeJsonLintWriter();
std::unique_ptr<LintWriter> MakeSarifLintWriter();

}  // namespace veneerkit::tool
