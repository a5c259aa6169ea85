// new, pack, install and remove.
#include <filesystem>

#include "checks/theme_lint.h"
#include "cli/commands.h"
#include "cli/console_output.h"
#include "package/archive_refusal.h"
#include "package/theme_packages.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

std::vector<LintFinding> Lint(const ThemeFolder& theme) {
    LintReport report;
    LintTheme(theme, report);
    SortFindings(report.findings);
    return std::move(report.findings);
}

std::filesystem::path PathArgument(const std::string& utf8) {
    return std::filesystem::path(platform::DecodeUtf8(utf8));
}

std::string FindingLine(const LintFinding& finding) {
    const std::string line = finding.line == 0 ? "" : ":" + std::to_string(finding.line);
    return platform::EncodeUtf8(finding.file) + line + ": " + finding.message + " [" +
           finding.kind + "]";
}

}  // namespace

CommandOutcome RunNew(const std::u16string& displayName,
                      const std::optional<std::u16string>& from) {
    const std::optional<ThemeFolder> source =
        from ? std::optional<ThemeFolder>(FindThemeFolder(*from)) : std::nullopt;
    CreatedTheme created{displayName, CreateTheme(platform::EncodeUtf8(displayName), source), {}};
    created.findings = Lint(created.theme);
    return {std::move(created)};
}

CommandOutcome RunPack(const PackRequest& request) {
    const ThemeFolder theme = FindThemeFolder(request.theme);
    PackedTheme packed{theme.name, request.output, {}, Lint(theme)};
    if (!packed.findings.empty() && !request.force) {
        // The findings are the reason for the refusal, so they go with it, on stderr.
        for (const LintFinding& finding : packed.findings) PrintError(FindingLine(finding));
        throw ToolError(kExitNegative, "not packed: lint finds " +
                                           std::to_string(packed.findings.size()) +
                                           " fault(s) in " + Quoted(theme.name) +
                                           " (--force packs it all the same)");
    }
    packed.outcome = PackTheme(theme, PathArgument(request.output), PackageLimits{});
    return {std::move(packed)};
}

CommandOutcome RunInstall(const std::string& package, bool replace) {
    InstalledTheme installed;
    try {
        installed.outcome = InstallPackage(PathArgument(package), replace, PackageLimits{});
    } catch (const ArchiveRefusal& refusal) {
        throw ToolError(kExitNegative, "refused " + package + ": " + refusal.what());
    }
    installed.findings = Lint(installed.outcome.theme);
    return {std::move(installed)};
}

CommandOutcome RunRemove(const std::u16string& theme) {
    RemovedTheme removed{std::nullopt, FindThemeFolder(theme)};
    removed.displayName = ListedName(removed.theme);
    RemoveTheme(removed.theme);
    return {std::move(removed)};
}

}  // namespace veneerkit::tool
