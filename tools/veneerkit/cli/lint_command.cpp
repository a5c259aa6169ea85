#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checks/lint_rules.h"
#include "checks/theme_folder_rules.h"
#include "checks/theme_lint.h"
#include "cli/commands.h"
#include "cli/result_writers.h"
#include "theme_files/theme_folder.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

struct LintArguments {
    std::optional<std::string> theme;  // display or folder name; every theme folder when not set
    std::string failOn = "error";      // the least severity that fails, or none
};

std::unique_ptr<LintWriter> MakeLintWriter(OutputFormat format) {
    switch (format) {
        case OutputFormat::json:
            return MakeJsonLintWriter();
        case OutputFormat::sarif:
            return MakeSarifLintWriter();
        case OutputFormat::text:
            break;
    }
    return MakeTextLintWriter();
}

// Passes each finding on to the writer, remembering whether one fails the run.
class FailureWatch : public FindingSink {
public:
    FailureWatch(FindingSink& writer, std::optional<Severity> failOn)
        : writer_(writer), failOn_(failOn) {}

    void Add(const LintFinding& finding) override {
        failed_ = failed_ || (failOn_ && finding.severity >= *failOn_);
        writer_.Add(finding);
    }
    bool failed() const { return failed_; }

private:
    FindingSink& writer_;
    std::optional<Severity> failOn_;
    bool failed_ = false;
};

CommandOutcome RunLint(const LintArguments& arguments, const CommandSetting& setting) {
    LintResult run;
    std::vector<LintFinding> folderFindings;
    // A whole skins folder's lint says of every sub-folder whether it is a theme.
    const std::vector<ThemeFolder> themes =
        arguments.theme
            ? std::vector<ThemeFolder>{FindThemeFolder(platform::DecodeUtf8(*arguments.theme))}
            : ListSkinsFolder(folderFindings);
    run.shownSkinsFolder = setting.shownSkinsFolder;
    for (const ThemeFolder& folder : themes) run.themes.push_back(folder.name);
    ThemesLint lint(themes, *setting.schemas, std::move(folderFindings));
    run.schemaFile = setting.schemas->file();
    run.checkedAgainst = setting.schemas->Describe();
    run.report.files = lint.FileCount();
    const std::unique_ptr<LintWriter> writer = MakeLintWriter(setting.format);
    writer->Begin(run);
    FailureWatch watch(*writer, SeverityNamed(arguments.failOn));
    const std::size_t allowed = lint.Run(watch);
    writer->End(allowed);
    return CommandOutcome(watch.failed() ? kExitNegative : 0);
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
