#include <algorithm>

#include "checks/theme_folder_rules.h"
#include "checks/theme_lint.h"
#include "cli/commands.h"
#include "theme_files/theme_folder.h"
#include "theme_files/tool_error.h"

namespace veneerkit::tool {

CommandOutcome RunLint(const LintRequest& request) {
    LintResult lint;
    // A whole skins folder's lint says of every sub-folder whether it is a theme.
    const std::vector<ThemeFolder> themes =
        request.theme ? std::vector<ThemeFolder>{FindThemeFolder(*request.theme)}
                      : ListSkinsFolder(lint.report.findings);
    lint.shownSkinsFolder = request.shownSkinsFolder;
    const ThemeSchema* schema = request.schema ? &request.schema->schema : nullptr;
    if (request.schema) lint.schemaFile = request.schema->shownFile;
    for (const ThemeFolder& folder : themes) {
        LintTheme(folder, lint.report, schema);
        lint.themes.push_back(folder.name);
    }
    SortFindings(lint.report.findings);
    const auto& findings = lint.report.findings;
    const bool fails =
        request.failOn && std::any_of(findings.begin(), findings.end(), [&](const LintFinding& f) {
            return f.severity >= *request.failOn;
        });
    return {std::move(lint), fails ? kExitNegative : 0};
}

}  // namespace veneerkit::tool
