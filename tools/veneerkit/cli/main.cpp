#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/console_output.h"
#include "cli/program_entry.h"
#include "cli/result_writers.h"
#include "cli/skins_folder.h"
#include "platform/console.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

struct QueryArguments {
    std::string module;
    std::string section;
    std::string key;
    bool useCommon = false;

    OptionQuery ToQuery() const {
        return {platform::DecodeUtf8(module), platform::DecodeUtf8(section),
                platform::DecodeUtf8(key), useCommon};
    }
};

struct PreviewArguments {
    std::optional<std::string> theme;
    bool all = false;
    std::string output;

    PreviewRequest ToRequest() const {
        return {theme ? std::optional<std::u16string>(platform::DecodeUtf8(*theme)) : std::nullopt,
                all, output};
    }
};

// Adds a query subcommand taking MODULE SECTION [KEY] [--common].
CLI::App* AddQuery(CLI::App& app, const char* name, const char* description,
                   QueryArguments& arguments, bool takesKey, bool takesCommon) {
    CLI::App* command = app.add_subcommand(name, description);
    command->add_option("module", arguments.module, "module name (its skin sub-folder)")
        ->required();
    command->add_option("section", arguments.section, "section of the skin file")->required();
    if (takesKey) command->add_option("key", arguments.key, "key in the section")->required();
    if (takesCommon)
        command->add_flag("--common", arguments.useCommon,
                          "let the theme's common skin file answer when the module's has no value");
    return command;
}

int Run(int argc, char** argv) {
    CLI::App app{"Lists, selects, queries, checks, packs and installs Veneerkit skin themes.",
                 "veneerkit"};
    app.require_subcommand(1, 1);
    app.set_version_flag("--version", "veneerkit " VENEERKIT_VERSION);
    // Global options are taken after the subcommand too.
    app.fallthrough();
    std::optional<std::string> skins;
    bool json = false;
    std::string formatName = "text";
    app.add_option("--skins", skins, "skins folder (default: \"skins\" beside this program)")
        ->type_name("DIR");
    CLI::Option* format =
        app.add_option("--format", formatName, "output: text, json, or (lint only) sarif")
            ->check(CLI::IsMember({"text", "json", "sarif"}))
            ->type_name("FORMAT");
    app.add_flag("--json", json, "the same as --format json")->excludes(format);

    std::function<CommandOutcome()> command;
    QueryArguments query;
    std::string name;
    std::optional<std::string> lintTheme;
    std::string failOn = "error";
    bool givesSarif = false;
    std::u16string shownSkinsFolder;
    bool force = false;

    app.add_subcommand("themes",
                       "list the installed themes in catalogue order; * marks the selected one")
        ->callback([&] { command = RunThemes; });
    app.add_subcommand("current", "show the selected theme and its folder")->callback([&] {
        command = RunCurrent;
    });
    CLI::App* use = app.add_subcommand("use", "select a theme in the settings store");
    use->add_option("name", name, "display name of the theme")->required();
    use->add_flag("--force", force, "store the name even when no installed theme bears it");
    use->callback([&] { command = [&] { return RunUse(platform::DecodeUtf8(name), force); }; });

    const auto bindQuery = [&](CLI::App* sub, CommandOutcome (*run)(const OptionQuery&)) {
        sub->callback([&, run] { command = [&, run] { return run(query.ToQuery()); }; });
    };
    bindQuery(AddQuery(app, "get", "print the text of a key", query, true, true), RunGet);
    bindQuery(
        AddQuery(app, "keys", "list a section's keys, lower-cased and sorted", query, false, false),
        RunKeys);
    bindQuery(AddQuery(app, "file", "print the full path of the existing file a key names", query,
                       true, true),
              RunFile);
    bindQuery(
        AddQuery(app, "int", "print the integer a key's value begins with", query, true, true),
        RunInt);
    bindQuery(
        AddQuery(app, "rect", "print a section's Left, Top, Width and Height", query, false, true),
        RunRect);
    bindQuery(AddQuery(app, "color", "print a key's colour value and its #RRGGBB form", query, true,
                       true),
              RunColor);

    CLI::App* dump = app.add_subcommand(
        "dump", "show every section and key a module sees, its value and which file answered");
    dump->add_option("module", query.module, "module name")->required();
    dump->callback([&] { command = [&] { return RunDump(platform::DecodeUtf8(query.module)); }; });

    CLI::App* lint = app.add_subcommand(
        "lint",
        "check a theme (display or folder name; default: every theme folder) for faults; exit 1 "
        "with a finding as severe as --fail-on");
    lint->add_option("theme", lintTheme, "theme to check");
    lint->add_option("--fail-on", failOn,
                     "exit 1 when a finding is at least this severe: error (default), warning, "
                     "note, or none")
        ->check(CLI::IsMember({"error", "warning", "note", "none"}))
        ->type_name("SEVERITY");
    std::optional<std::string> schemaFile;
    bool usesSchema = false;
    std::optional<ChosenSchema> schema;
    const char* schemaHelp =
        "the theme schema to check against (default: theme-schema.json in the skins folder, when "
        "there is one)";
    lint->add_option("--schema", schemaFile, schemaHelp)->type_name("FILE");
    lint->callback([&] {
        givesSarif = true;
        usesSchema = true;
        command = [&] {
            LintRequest request;
            if (lintTheme) request.theme = platform::DecodeUtf8(*lintTheme);
            request.failOn = SeverityNamed(failOn);
            request.shownSkinsFolder = shownSkinsFolder;
            request.schema = schema ? &*schema : nullptr;
            return RunLint(request);
        };
    });

    PreviewArguments preview;
    CLI::App* previewCommand = app.add_subcommand(
        "preview",
        "write a theme (display or folder name; default: the selected theme) as one HTML page");
    previewCommand->add_option("theme", preview.theme, "theme to show");
    previewCommand->add_flag("--all", preview.all, "show every theme folder side by side")
        ->excludes("theme");
    previewCommand->add_option("-o,--output", preview.output, "the HTML file to write")
        ->required()
        ->type_name("FILE");
    previewCommand->add_option("--schema", schemaFile, schemaHelp)->type_name("FILE");
    previewCommand->callback([&] {
        usesSchema = true;
        command = [&] {
            PreviewRequest request = preview.ToRequest();
            request.schema = schema ? &*schema : nullptr;
            return RunPreview(request);
        };
    });

    std::vector<std::string> schemaFrom;
    std::string schemaOutput;
    CLI::App* schemaCommand = app.add_subcommand(
        "schema",
        "write a first theme schema, the kind of each key inferred from reference themes");
    schemaCommand
        ->add_option("--from", schemaFrom,
                     "a reference theme (display or folder name); give one or more")
        ->required()
        ->type_name("THEME");
    schemaCommand->add_option("-o,--output", schemaOutput, "the JSON file to write")
        ->required()
        ->type_name("FILE");
    schemaCommand->callback([&] {
        command = [&] {
            SchemaRequest request;
            for (const std::string& theme : schemaFrom)
                request.themes.push_back(platform::DecodeUtf8(theme));
            request.output = schemaOutput;
            return RunSchema(request);
        };
    });

    std::optional<std::string> from;
    CLI::App* newCommand = app.add_subcommand(
        "new", "start a theme in the skins folder, from the template or from an installed theme");
    newCommand->add_option("name", name, "display name of the new theme")->required();
    newCommand->add_option("--from", from, "installed theme (display or folder name) to copy")
        ->type_name("THEME");
    const auto themeLint = [&] {
        return ThemeLintChoice{shownSkinsFolder, schema ? &*schema : nullptr};
    };
    newCommand->callback([&] {
        usesSchema = true;
        command = [&] {
            return RunNew(
                platform::DecodeUtf8(name),
                from ? std::optional<std::u16string>(platform::DecodeUtf8(*from)) : std::nullopt,
                themeLint());
        };
    });

    std::string packTheme;
    std::string packOutput;
    CLI::App* pack = app.add_subcommand(
        "pack", "write a theme (display or folder name) as one package file, after lint");
    pack->add_option("theme", packTheme, "theme to pack")->required();
    pack->add_option("-o,--output", packOutput, "the package to write")
        ->required()
        ->type_name("FILE");
    pack->add_flag("--force", force, "pack in spite of lint findings");
    pack->callback([&] {
        usesSchema = true;
        command = [&] {
            return RunPack({platform::DecodeUtf8(packTheme), packOutput, force, themeLint()});
        };
    });

    std::string packageFile;
    bool replace = false;
    CLI::App* install = app.add_subcommand(
        "install", "check a theme package whole, then unpack it into the skins folder");
    install->add_option("file", packageFile, "the package")->required();
    install->add_flag("--replace", replace, "take the place of the installed theme of its name");
    int waitSeconds = 60;
    install->add_option("--wait", waitSeconds, "how long to wait for another install (60)")
        ->type_name("SECONDS")
        ->check(CLI::Range(0, 86400));
    install->callback([&] {
        usesSchema = true;
        command = [&] { return RunInstall(packageFile, replace, waitSeconds, themeLint()); };
    });

    CLI::App* remove = app.add_subcommand(
        "remove", "take a theme (display or folder name) out of the skins folder and delete it");
    remove->add_option("theme", name, "theme to remove")->required();
    remove->callback([&] { command = [&] { return RunRemove(platform::DecodeUtf8(name)); }; });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        if (error.get_exit_code() == 0) return app.exit(error);
        PrintError(std::string(error.what()) + " (see veneerkit --help)");
        return kExitUsage;
    }
    const OutputFormat chosen = json                    ? OutputFormat::json
                                : formatName == "json"  ? OutputFormat::json
                                : formatName == "sarif" ? OutputFormat::sarif
                                                        : OutputFormat::text;
    if (chosen == OutputFormat::sarif && !givesSarif)
        throw ToolError(kExitUsage, "--format sarif is for lint only");
    shownSkinsFolder = ChooseSkinsFolder(skins);
    if (usesSchema) schema = ChooseSchema(schemaFile, shownSkinsFolder);
    const CommandOutcome outcome = command();
    switch (chosen) {
        case OutputFormat::text:
            WriteText(outcome.result);
            break;
        case OutputFormat::json:
            WriteJson(outcome.result);
            break;
        case OutputFormat::sarif:
            WriteSarif(std::get<LintResult>(outcome.result));
            break;
    }
    // After the answer, which stands as the library gives it.
    for (const std::string& warning : outcome.warnings) PrintWarning(warning);
    return outcome.exitStatus;
}

}  // namespace

int RunContained(int argc, char** argv) {
    platform::PrepareUtf8Console();
    try {
        return Run(argc, argv);
    } catch (const ToolError& error) {
        PrintError(error.what());
        return error.exitStatus();
    } catch (const std::exception& error) {
        PrintError(error.what());
    } catch (...) {
        PrintError("unexpected failure");
    }
    return kExitNegative;
}

}  // namespace veneerkit::tool
