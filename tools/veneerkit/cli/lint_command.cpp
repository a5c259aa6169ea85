#include "checks/theme_lint.h"
#include "cli/commands.h"
#include "theme_files/theme_folder.h"
#include "theme_files/tool_error.h"

namespace veneerkit::tool {

CommandOutcome RunLint(const std::optional<std::u16string>& theme) {
    const std::vector<ThemeFolder> themes =
        theme ? std::vector<ThemeFolder>{FindThemeFolder(*theme)} : AllThemeFolders();
    LintResult lint;
    for (const ThemeFolder& folder : themes) {
        LintTheme(folder, lint.report);
        lint.themes.push_back(folder.name);
    }
    SortFindings(lint.report.findings);
    const int status = lint.report.findings.empty() ? 0 : kExitNegative;
    return {std::move(lint), status};
}

}  // namespace veneerkit::tool
