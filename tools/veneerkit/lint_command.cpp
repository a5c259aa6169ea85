/*
 * Lints one named theme or all of them into a single shared report, then prints it as JSON or as
 * text lines with a closing count. The exit code tells scripts whether anything was found.
 */
#include <nlohmann/json.hpp>

#include "commands.h"
#include "console_output.h"
#include "lint_output.h"
#include "platform/platform.h"
#include "theme_folder.h"
#include "theme_lint.h"
#include "tool_error.h"
#include "utf8_text.h"

namespace veneerkit::tool {

int RunLint(const OutputStyle& style, const std::optional<std::u16string>& theme) {
    const std::vector<ThemeFolder> themes =
        theme ? std::vector<ThemeFolder>{FindThemeFolder(*theme)} : AllThemeFolders();
    LintReport report;
    Json linted = Json::array();
    for (const ThemeFolder& folder : themes) {
        LintTheme(folder, report);
        linted.push_back(platform::EncodeUtf8(folder.name));
    }
    // Done after the last theme, so the order covers the findings of all themes together.
    SortFindings(report.findings);
    if (style.json) {
        PrintJson({{"themes", linted},
                   {"files", report.files},
                   {"findings", LintFindingsJson(report.findings)}});
    } else {
        for (const LintFinding& finding : report.findings) PrintLine(LintFindingLine(finding));
        PrintLine(std::to_string(themes.size()) + " theme(s), " + std::to_string(report.files) +
                  " skin file(s), " + std::to_string(report.findings.size()) + " finding(s)");
    }
    // Findings are a negative answer, not an error, so the report is printed in full first.
    return report.findings.empty() ? 0 : kExitNegative;
}

}  // namespace veneerkit::tool
