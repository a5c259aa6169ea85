// new, pack, install and remove: each builds its result, which one writer prints as text and one
// as JSON.
#include <filesystem>

#include "archive_refusal.h"
#include "commands.h"
#include "console_output.h"
#include "lint_output.h"
#include "platform/platform.h"
#include "theme_lint.h"
#include "theme_packages.h"
#include "tool_error.h"
#include "utf8_text.h"

namespace veneerkit::tool {

namespace {

std::string Utf8(const std::u16string& text) {
    return platform::EncodeUtf8(text);
}

// Lints a theme without a schema and returns the findings sorted, so that text and JSON output
// list them in the same order.
std::vector<LintFinding> Lint(const ThemeFolder& theme) {
    LintReport report;
    LintTheme(theme, report);
    SortFindings(report.findings);
    // The explicit move is needed: a member of a local variable is not moved implicitly on return,
    // so the vector would be copied.
    return std::move(report.findings);
}

// The closing count is printed even when nothing was found, as "lint: 0 finding(s)".
void PrintLintText(const std::vector<LintFinding>& findings) {
    for (const LintFinding& finding : findings) PrintLine(LintFindingLine(finding));
    PrintLine("lint: " + std::to_string(findings.size()) + " finding(s)");
}

// Decodes first, because a path built straight from a narrow string is read in the platform's own
// encoding, which on Windows need not be UTF-8.
std::filesystem::path PathArgument(const std::string& utf8) {
    return std::filesystem::path(platform::DecodeUtf8(utf8));
}

struct NewResult {
    std::u16string displayName;
    ThemeFolder theme;
    std::vector<LintFinding> findings;
};

void PrintText(const NewResult& result) {
    PrintFields({"created " + Utf8(result.displayName), Utf8(result.theme.folder)});
    PrintLintText(result.findings);
}

void PrintJsonResult(const NewResult& result) {
    PrintJson({{"created", Utf8(result.displayName)},
               {"folder", Utf8(result.theme.folder)},
               {"findings", LintFindingsJson(result.findings)}});
}

struct PackResult {
    std::u16string theme;
    std::string output;
    PackOutcome outcome;
    std::vector<LintFinding> findings;  // packed in spite of them, with --force
};

void PrintText(const PackResult& result) {
    for (const LintFinding& finding : result.findings)
        PrintLine("packed in spite of: " + LintFindingLine(finding));
    for (const LeftOutFile& file : result.outcome.leftOut)
        PrintFields({"left out " + file.name, file.reason});
    PrintLine("wrote " + result.output + ": " + std::to_string(result.outcome.entries) +
              " file(s), " + std::to_string(result.outcome.bytes) + " bytes");
}

void PrintJsonResult(const PackResult& result) {
    // Starts as an explicit array so that a pack which leaves nothing out prints an empty list and
    // not null.
    Json leftOut = Json::array();
    for (const LeftOutFile& file : result.outcome.leftOut)
        leftOut.push_back({{"file", file.name}, {"reason", file.reason}});
    PrintJson({{"theme", Utf8(result.theme)},
               {"wrote", result.output},
               {"files", result.outcome.entries},
               {"bytes", result.outcome.bytes},
               {"leftOut", leftOut},
               {"findings", LintFindingsJson(result.findings)}});
}

struct InstallResult {
    InstallOutcome outcome;
    std::vector<LintFinding> findings;
};

void PrintText(const InstallResult& result) {
    const InstallOutcome& outcome = result.outcome;
    // The text says only whether a folder was replaced; the JSON form also names that folder, or
    // gives null when there was none.
    PrintFields({(outcome.replacedFolder ? "replaced " : "installed ") + Utf8(outcome.displayName),
                 Utf8(outcome.theme.folder),
                 std::to_string(outcome.entries) + " entries, " + std::to_string(outcome.bytes) +
                     " bytes"});
    PrintLintText(result.findings);
}

void PrintJsonResult(const InstallResult& result) {
    const InstallOutcome& outcome = result.outcome;
    PrintJson({{"installed", Utf8(outcome.displayName)},
               {"folder", Utf8(outcome.theme.folder)},
               {"replaced", outcome.replacedFolder ? Json(Utf8(*outcome.replacedFolder)) : Json()},
               {"entries", outcome.entries},
               {"bytes", outcome.bytes},
               {"findings", LintFindingsJson(result.findings)}});
}

struct RemoveResult {
    std::optional<std::u16string> displayName;  // when the catalogue listed it
    ThemeFolder theme;
};

// Falls back to the folder's name when the catalogue had no entry, whereas the JSON form gives
// null there, so a script can tell the two cases apart.
void PrintText(const RemoveResult& result) {
    PrintFields({"removed " + Utf8(result.displayName.value_or(result.theme.name)),
                 Utf8(result.theme.folder)});
}

void PrintJsonResult(const RemoveResult& result) {
    PrintJson({{"removed", result.displayName ? Json(Utf8(*result.displayName)) : Json()},
               {"folder", Utf8(result.theme.folder)}});
}

// Overload resolution on the result's type picks the printer, so a new command needs its own
// result struct with both a PrintText and a PrintJsonResult.
template <typename Result>
void Print(const OutputStyle& style, const Result& result) {
    if (style.json)
        PrintJsonResult(result);
    else
        PrintText(result);
}

}  // namespace

// The source folder is looked up before anything is created, so a failed lookup that throws leaves
// no new theme behind. Findings in the new theme are reported but do not change the exit code.
int RunNew(const OutputStyle& style, const std::u16string& displayName,
           const std::optional<std::u16string>& from) {
    const std::optional<ThemeFolder> source =
        from ? std::optional<ThemeFolder>(FindThemeFolder(*from)) : std::nullopt;
    NewResult result{displayName, CreateTheme(Utf8(displayName), source), {}};
    result.findings = Lint(result.theme);
    Print(style, result);
    return 0;
}

// Lint acts as a gate here. With two findings and no force, both lines go to the error output, the
// ToolError says "lint finds 2 fault(s)", and PackTheme is not reached. With force, the same
// findings travel in the result and are printed with it.
int RunPack(const OutputStyle& style, const PackRequest& request) {
    const ThemeFolder theme = FindThemeFolder(request.theme);
    // The outcome stays empty until PackTheme fills it in; the refusal path below reads only the
    // findings.
    PackResult result{theme.name, request.output, {}, Lint(theme)};
    if (!result.findings.empty() && !request.force) {
        for (const LintFinding& finding : result.findings) PrintError(LintFindingLine(finding));
        throw ToolError(kExitNegative, "not packed: lint finds " +
                                           std::to_string(result.findings.size()) +
                                           " fault(s) in " + Quoted(theme.name) +
                                           " (--force packs it all the same)");
    }
    result.outcome = PackTheme(theme, PathArgument(request.output), PackageLimits{});
    Print(style, result);
    return 0;
}

// Lint runs on the theme as installed, so its findings are information only: the install stands
// and the exit code is 0.
int RunInstall(const OutputStyle& style, const std::string& package, bool replace) {
    InstallResult result;
    try {
        result.outcome = InstallPackage(PathArgument(package), replace, PackageLimits{});
    } catch (const ArchiveRefusal& refusal) {
        // Only a refusal of the archive itself becomes a negative result naming the package; other
        // exceptions pass through unchanged.
        throw ToolError(kExitNegative, "refused " + package + ": " + refusal.what());
    }
    result.findings = Lint(result.outcome.theme);
    Print(style, result);
    return 0;
}

int RunRemove(const OutputStyle& style, const std::u16string& theme) {
    RemoveResult result{std::nullopt, FindThemeFolder(theme)};
    // Looked up while the theme is still in place, since the report printed after RemoveTheme
    // needs the name.
    result.displayName = ListedName(result.theme);
    RemoveTheme(result.theme);
    Print(style, result);
    return 0;
}

}  // namespace veneerkit::tool
