#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checks/fix_applier.h"
#include "checks/lint_rules.h"
#include "checks/theme_folder_rules.h"
#include "checks/theme_lint.h"
#include "cli/commands.h"
#include "cli/console_output.h"
#include "cli/result_writers.h"
#include "theme_files/theme_folder.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

struct LintArguments {
    std::optional<std::string> theme;  // display or folder name; every theme folder when not set
    std::string failOn = "error";      // the least severity that fails, or none
    bool fix = false;
    bool dryRun = false;  // with fix: show the changes as a diff, save nothing
};

// A fix can bring out a finding the mistake hid (a closed header shows the keys under it): the
// themes are linted again after each round of fixes, this many at most.
constexpr int kFixRounds = 4;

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

class CollectingSink : public FindingSink {
public:
    void Add(const LintFinding& finding) override { findings.push_back(finding); }
    std::vector<LintFinding> findings;
};

// Fixes what the lint's findings say how to fix; whether the run is over (a dry run, which has
// printed its diff).
bool FixThemes(const std::vector<ThemeFolder>& themes, SchemaBasis& schemas,
               const std::vector<LintFinding>& folderFindings, bool dryRun) {
    for (int round = 0; round < kFixRounds; ++round) {
        CollectingSink found;
        ThemesLint(themes, schemas, folderFindings).Run(found);
        const FixPlan plan = PlanFixes(themes, found.findings);
        for (const std::string& skipped : plan.skipped) PrintWarning(skipped);
        if (dryRun) {
            const std::string diff = UnifiedDiff(plan);
            for (std::size_t begin = 0; begin < diff.size();) {
                const std::size_t end = std::min(diff.find('\n', begin), diff.size());
                PrintLine(std::string_view(diff).substr(begin, end - begin));
                begin = end + 1;
            }
            if (plan.waiting != 0)
                PrintWarning(std::to_string(plan.waiting) +
                             " more fix(es) wait for these changes; lint --fix makes them too");
            return true;
        }
        if (plan.files.empty()) break;
        const std::vector<std::string> failed = SaveFixedFiles(plan);
        for (const std::string& failure : failed) PrintError(failure);
        if (!failed.empty()) break;
        for (const FixedFile& file : plan.files)
            for (const std::string& fixed : file.fixed)
                PrintError("fixed " + platform::EncodeUtf8(file.file) + " " + fixed);
    }
    return false;
}

CommandOutcome RunLint(const LintArguments& arguments, const CommandSetting& setting) {
    LintResult run;
    std::vector<LintFinding> folderFindings;
    // A whole skins folder's lint says of every sub-folder whether it is a theme.
    const std::vector<ThemeFolder> themes =
        arguments.theme
            ? std::vector<ThemeFolder>{FindThemeFolder(platform::DecodeUtf8(*arguments.theme))}
            : ListSkinsFolder(folderFindings);
    run.shownSkinsFolder = setting.shownSkinsFolder;
    if (arguments.fix && FixThemes(themes, *setting.schemas, folderFindings, arguments.dryRun))
        return CommandOutcome(0);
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
    lint.arguments->add_flag(
        "--fix", arguments->fix,
        "make the fixes that mend a finding and change nothing else, each file saved whole at "
        "once, then lint again");
    lint.arguments
        ->add_flag("--dry-run", arguments->dryRun,
                   "with --fix: print the changes as a unified diff and save nothing")
        ->needs("--fix");
    AddSchemaOption(lint);
    lint.run = [arguments](const CommandSetting& setting) { return RunLint(*arguments, setting); };
}

}  // namespace veneerkit::tool
