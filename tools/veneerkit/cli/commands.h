// The tool's subcommands. Each gives what it found and its exit status, for a writer to print;
// failures are thrown as ToolError.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/command_results.h"
#include "cli/schema_source.h"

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
    const ChosenSchema* schema = nullptr;
};

// Lints the named theme, or every theme folder; exit status 1 when a finding is at least as
// severe as failOn.
CommandOutcome RunLint(const LintRequest& request);

struct PreviewRequest {
    std::optional<std::u16string> theme;  // display or folder name; the selected theme when not set
    bool all = false;                     // every theme folder side by side instead
    std::string output;                   // the HTML file to write, UTF-8
    const ChosenSchema* schema = nullptr;
};

// Writes the preview page of a theme, or of every theme side by side.
CommandOutcome RunPreview(const PreviewRequest& request);

struct SchemaRequest {
    std::vector<std::u16string> themes;  // display or folder names
    std::string output;                  // the JSON file to write, UTF-8
};

// Writes a first theme schema inferred from the themes.
CommandOutcome RunSchema(const SchemaRequest& request);

// How new, pack and install lint the theme they write or read: as lint does, with the skins
// folder's paths as the user names them and the schema lint would check against.
struct ThemeLintChoice {
    std::u16string shownSkinsFolder;       // as ChooseSkinsFolder gives it
    const ChosenSchema* schema = nullptr;  // none when there is no schema
};

// A new theme in the skins folder, from the template or from an installed theme.
CommandOutcome RunNew(const std::u16string& displayName, const std::optional<std::u16string>& from,
                      const ThemeLintChoice& lint);

struct PackRequest {
    std::u16string theme;  // display or folder name
    std::string output;    // the package to write, UTF-8
    bool force = false;    // pack in spite of lint errors
    ThemeLintChoice lint;
};

// Lints the theme first: exit status 1, and nothing written, when it finds an error, unless
// force is set.
CommandOutcome RunPack(const PackRequest& request);
// Installs the package (a UTF-8 path); replace lets it take the place of the theme of its name.
// Waits at most waitSeconds for another install to finish.
CommandOutcome RunInstall(const std::string& package, bool replace, int waitSeconds,
                          const ThemeLintChoice& lint);
CommandOutcome RunRemove(const std::u16string& theme);

}  // namespace veneerkit::tool
