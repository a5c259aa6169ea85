// The tool's subcommands. Each gives what it found and its exit status, for a writer to print;
// failures are thrown as ToolError.
#pragma once

#include <optional>
#include <string>

#include "cli/command_results.h"

namespace veneerkit::tool {

CommandOutcome RunThemes();
CommandOutcome RunCurrent();
// Refuses a name that no installed theme bears unless force is set.
CommandOutcome RunUse(const std::u16string& displayName, bool force);

CommandOutcome RunGet(const OptionQuery& query);
CommandOutcome RunKeys(const OptionQuery& query);
CommandOutcome RunFile(const OptionQuery& query);
CommandOutcome RunInt(const OptionQuery& query);
CommandOutcome RunRect(const OptionQuery& query);
CommandOutcome RunColor(const OptionQuery& query);

CommandOutcome RunDump(const std::u16string& module);

struct LintRequest {
    std::optional<std::u16string> theme;  // display or folder name; every theme folder when not set
    std::optional<Severity> failOn;       // the least severity that fails; nothing: none fails
    std::u16string shownSkinsFolder;      // as ChooseSkinsFolder gives it
};

// Lints the named theme, or every theme folder; exit status 1 when a finding is at least as
// severe as failOn.
CommandOutcome RunLint(const LintRequest& request);

struct PreviewRequest {
    std::optional<std::u16string> theme;  // display or folder name; the selected theme when not set
    bool all = false;                     // every theme folder side by side instead
    std::string output;                   // the HTML file to write, UTF-8
};

// Writes the preview page of a theme, or of every theme side by side.
CommandOutcome RunPreview(const PreviewRequest& request);

}  // namespace veneerkit::tool
