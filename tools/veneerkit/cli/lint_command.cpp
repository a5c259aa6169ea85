#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "checks/lint_rules.h"
#include "checks/theme_folder_rules.h"
#include "checks/theme_lint.h"
#include "cli/commands.h"
#include "theme_files/theme_folder.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

struct LintArguments {
    std::optional<std::string> theme;  // display or folder name; every theme folder when not set
    std::string failOn = "error";      // the least severity that fails, or none
};

CommandOutcome RunLint(const LintArguments& arguments, const CommandSetting& setting) {
    LintResult lint;
    // A whole skins folder's lint says of every sub-folder whether it is a theme.
    const std::vector<ThemeFolder> themes =
        arguments.theme
            ? std::vector<ThemeFolder>{FindThemeFolder(platform::DecodeUtf8(*arguments.theme))}
            : ListSkinsFolder(lint.report.findings);
    lint.shownSkinsFolder = setting.shownSkinsFolder;
    const ThemeSchema* schema = setting.schema ? &setting.schema->schema : nullptr;
    if (setting.schema) lint.schemaFile = setting.schema->shownFile;
    for (const ThemeFolder& folder : themes) {
        LintTheme(folder, lint.report, schema);
        lint.themes.push_back(folder.name);
    }
    SortFindings(lint.report.findings);
    const std::optional<Severity> failOn = SeverityNamed(arguments.failOn);
    const auto& findings = lint.report.findings;
    const bool fails =
        failOn && std::any_of(findings.begin(), findings.end(),
                              [&](const LintFinding& f) { return f.severity >= *failOn; });
    return {std::move(lint), fails ? kExitNegative : 0};
}

}  // namespace

void AddLintCommand(CommandTable& table) {
    Command& lint = table.Add(
        "lint",
        "check a theme (display or folder name; default: every theme folder) for faults; exit 1 "
        "with a finding as severe as --fail-on");
    lint.readsSchema = true;
    lint.writesSarif = true;
    const auto arguments = std::make_shared<LintArguments>();
    lint.arguments->add_option("theme", arguments->theme, "theme to check");
    lint.arguments
        ->add_option("--fail-on", arguments->failOn,
                     "exit 1 when a finding is at least this severe: error (default), warning, "
                     "note, or none")
        ->check(CLI::IsMember({"error", "warning", "note", "none"}))
        ->type_name("SEVERITY");
    AddSchemaOption(lint);
    lint.run = [arguments](const CommandSetting& setting) { return RunLint(*arguments, setting); };
}

}  // namespace veneerkit::tool
