// new, pack, install and remove.
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "checks/theme_lint.h"
#include "cli/commands.h"
#include "cli/console_output.h"
#include "cli/schema_source.h"
#include "package/archive_refusal.h"
#include "package/theme_packages.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

LintResult Lint(const ThemeFolder& theme, const ThemeLintChoice& choice) {
    LintResult lint;
    lint.shownSkinsFolder = choice.shownSkinsFolder;
    if (choice.schema) lint.schemaFile = choice.schema->shownFile;
    LintTheme(theme, lint.report, choice.schema ? &choice.schema->schema : nullptr);
    lint.themes.push_back(theme.name);
    SortFindings(lint.report.findings);
    return lint;
}

std::filesystem::path PathArgument(const std::string& utf8) {
    return std::filesystem::path(platform::DecodeUtf8(utf8));
}

}  // namespace

CommandOutcome RunNew(const std::u16string& displayName, const std::optional<std::u16string>& from,
                      const ThemeLintChoice& lint) {
    const std::optional<ThemeFolder> source =
        from ? std::optional<ThemeFolder>(FindThemeFolder(*from)) : std::nullopt;
    CreatedTheme created{displayName, CreateTheme(platform::EncodeUtf8(displayName), source), {}};
    created.lint = Lint(created.created.theme, lint);
    return {std::move(created)};
}

CommandOutcome RunPack(const PackRequest& request) {
    const ThemeFolder theme = FindThemeFolder(request.theme);
    PackedTheme packed;
    packed.theme = theme.name;
    packed.output = request.output;
    packed.lint = Lint(theme, request.lint);
    const auto& findings = packed.lint.report.findings;
    packed.errors = static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [](const LintFinding& f) { return f.severity == Severity::error; }));
    if (packed.errors != 0 && !request.force) return {std::move(packed), kExitNegative};
    packed.outcome = PackTheme(theme, PathArgument(request.output), PackageLimits{});
    packed.written = true;
    return {std::move(packed)};
}

CommandOutcome RunInstall(const std::string& package, bool replace, int waitSeconds,
                          const ThemeLintChoice& lint) {
    LockPatience patience;
    patience.most = std::chrono::seconds(waitSeconds);
    patience.waiting = [](const std::filesystem::path& lockFile) {
        PrintWarning("waiting for another install, which holds " + Quoted(lockFile.u16string()));
    };
    InstalledTheme installed;
    try {
        installed.outcome =
            InstallPackage(PathArgument(package), replace, PackageLimits{}, patience);
    } catch (const ArchiveRefusal& refusal) {
        throw ToolError(kExitNegative, "refused " + package + ": " + refusal.what());
    }
    installed.lint = Lint(installed.outcome.theme, lint);
    return {std::move(installed)};
}

CommandOutcome RunRemove(const std::u16string& theme) {
    RemovedTheme removed{std::nullopt, FindThemeFolder(theme)};
    removed.displayName = ListedName(removed.theme);
    RemoveTheme(removed.theme);
    return {std::move(removed)};
}

}  // namespace veneerkit::tool
