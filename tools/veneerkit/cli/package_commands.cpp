// new, pack, install and remove.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "checks/theme_lint.h"
#include "cli/commands.h"
#include "cli/console_output.h"
#include "package/archive_refusal.h"
#include "package/theme_packages.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// As lint would, with the skins folder's paths as the user names them.
LintResult Lint(const ThemeFolder& theme, const CommandSetting& setting) {
    LintResult lint;
    lint.shownSkinsFolder = setting.shownSkinsFolder;
    // Needs setting.schemas to be set, which holds only for commands registered with readsSchema.
    LintTheme(theme, lint.report, *setting.schemas);
    lint.schemaFile = setting.schemas->file();
    lint.checkedAgainst = setting.schemas->Describe();
    lint.themes.push_back(theme.name);
    // Sorting waits until LintTheme has added its findings to the report.
    SortFindings(lint.report.findings);
    return lint;
}

std::filesystem::path PathArgument(const std::string& utf8) {
    // Decoded first because a path made from a narrow string is read in the system's code page on
    // Windows, which need not be UTF-8.
    return std::filesystem::path(platform::DecodeUtf8(utf8));
}

struct NewArguments {
    std::string name;                 // display name of the new theme
    std::optional<std::string> from;  // installed theme to copy, instead of the template
};

CommandOutcome RunNew(const NewArguments& arguments, const CommandSetting& setting) {
    const std::u16string displayName = platform::DecodeUtf8(arguments.name);
    // The theme to copy is looked up before CreateTheme is called; without --from there is no
    // source and the template is used.
    const std::optional<ThemeFolder> source =
        arguments.from
            ? std::optional<ThemeFolder>(FindThemeFolder(platform::DecodeUtf8(*arguments.from)))
            : std::nullopt;
    // The lint slot starts empty because the theme can be checked only once it has been written.
    // The next line fills it, and findings there do not undo the creation.
    CreatedTheme created{displayName, CreateTheme(platform::EncodeUtf8(displayName), source), {}};
    created.lint = Lint(created.created.theme, setting);
    return {std::move(created)};
}

struct PackArguments {
    std::string theme;   // display or folder name
    std::string output;  // the package to write, UTF-8
    bool force = false;  // pack in spite of lint errors
};

// Lints the theme first: exit status 1, and nothing written, when it finds an error, unless
// forced.
CommandOutcome RunPack(const PackArguments& arguments, const CommandSetting& setting) {
    const ThemeFolder theme = FindThemeFolder(platform::DecodeUtf8(arguments.theme));
    PackedTheme packed;
    packed.theme = theme.name;
    packed.output = arguments.output;
    packed.lint = Lint(theme, setting);
    const auto& findings = packed.lint.report.findings;
    // Only findings of error severity can hold back the package: 2 errors among 7 findings give 2
    // here. The full report stays in the result either way.
    packed.errors = static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [](const LintFinding& f) { return f.severity == Severity::error; }));
    // The result is returned with its lint report, so the user sees what stopped the packing. With
    // --force the count is still reported, but packing goes on.
    if (packed.errors != 0 && !arguments.force) return {std::move(packed), kExitNegative};
    packed.outcome = PackTheme(theme, PathArgument(arguments.output), PackageLimits{});
    // Set only once PackTheme has returned; if it throws, no result claims a written package.
    packed.written = true;
    return {std::move(packed)};
}

struct InstallArguments {
    std::string package;   // UTF-8
    bool replace = false;  // take the place of the installed theme of its name
    int waitSeconds = 60;  // for another install to finish
};

// Lint runs on the theme after it has been installed, so its findings are reported but do not stop
// or reverse the installation.
CommandOutcome RunInstall(const InstallArguments& arguments, const CommandSetting& setting) {
    LockPatience patience;
    patience.most = std::chrono::seconds(arguments.waitSeconds);
    // Printed straight from the callback, because warnings in the outcome appear only after the
    // command has finished, too late to explain a wait.
    patience.waiting = [](const std::filesystem::path& lockFile) {
        PrintWarning("waiting for another install, which holds " + Quoted(lockFile.u16string()));
    };
    InstalledTheme installed;
    try {
        installed.outcome = InstallPackage(PathArgument(arguments.package), arguments.replace,
                                           PackageLimits{}, patience);
    } catch (const ArchiveRefusal& refusal) {
        // Rethrown as a ToolError so that the message names the package as the user typed it.
        // Other exceptions pass through to RunContained.
        throw ToolError(kExitNegative, "refused " + arguments.package + ": " + refusal.what());
    }
    installed.lint = Lint(installed.outcome.theme, setting);
    std::vector<std::string> warnings;
    // Relies on replacedVersion being set whenever olderThanReplaced is true, since it is
    // dereferenced here. Installing 1.2 over 1.3 reads "version 1.2 replaced the newer version 1.3
    // of ..."; the exit status stays 0.
    if (installed.outcome.olderThanReplaced)
        warnings.push_back("version " + platform::EncodeUtf8(installed.outcome.version) +
                           " replaced the newer version " +
                           platform::EncodeUtf8(*installed.outcome.replacedVersion) + " of " +
                           Quoted(installed.outcome.displayName));
    return {std::move(installed), 0, std::move(warnings)};
}

CommandOutcome RunRemove(const std::u16string& theme) {
    RemovedTheme removed{std::nullopt, FindThemeFolder(theme)};
    // The display name is taken before RemoveTheme, while the folder it belongs to still exists.
    removed.displayName = ListedName(removed.theme);
    RemoveTheme(removed.theme);
    return {std::move(removed)};
}

}  // namespace

// new, pack and install lint the theme they write or read as lint does, against the schema lint
// would check against.
void AddPackageCommands(CommandTable& table) {
    Command& create = table.Add(
        "new", "start a theme in the skins folder, from the template or from an installed theme");
    // Lint dereferences setting.schemas, which Run fills in only for commands with this flag; pack
    // and install set it for the same reason.
    create.readsSchema = true;
    // Shared with the run function below, because the options bind to its fields and the parser
    // fills them after this function has returned.
    const auto created = std::make_shared<NewArguments>();
    create.arguments->add_option("name", created->name, "display name of the new theme")
        ->required();
    create.arguments
        ->add_option("--from", created->from, "installed theme (display or folder name) to copy")
        ->type_name("THEME");
    create.run = [created](const CommandSetting& setting) { return RunNew(*created, setting); };

    Command& pack =
        table.Add("pack", "write a theme (display or folder name) as one package file, after lint");
    pack.readsSchema = true;
    const auto packed = std::make_shared<PackArguments>();
    pack.arguments->add_option("theme", packed->theme, "theme to pack")->required();
    pack.arguments->add_option("-o,--output", packed->output, "the package to write")
        ->required()
        ->type_name("FILE");
    pack.arguments->add_flag("--force", packed->force, "pack in spite of lint findings");
    pack.run = [packed](const CommandSetting& setting) { return RunPack(*packed, setting); };

    Command& install =
        table.Add("install", "check a theme package whole, then unpack it into the skins folder");
    install.readsSchema = true;
    const auto installed = std::make_shared<InstallArguments>();
    install.arguments->add_option("file", installed->package, "the package")->required();
    install.arguments->add_flag("--replace", installed->replace,
                                "take the place of the installed theme of its name");
    // The range, 0 seconds to one day (24 * 60 * 60 = 86400), is enforced while parsing, so
    // RunInstall does not see a negative wait.
    install.arguments
        ->add_option("--wait", installed->waitSeconds, "how long to wait for another install (60)")
        ->type_name("SECONDS")
        ->check(CLI::Range(0, 86400));
    install.run = [installed](const CommandSetting& setting) {
        return RunInstall(*installed, setting);
    };

    // Removal lints nothing, so readsSchema is not set and the setting passed to run is ignored.
    Command& remove = table.Add(
        "remove", "take a theme (display or folder name) out of the skins folder and delete it");
    const auto removed = std::make_shared<std::string>();
    remove.arguments->add_option("theme", *removed, "theme to remove")->required();
    remove.run = [removed](const CommandSetting&) {
        return RunRemove(platform::DecodeUtf8(*removed));
    };
}

}  // namespace veneerkit::tool
