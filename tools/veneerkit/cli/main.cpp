/*
 * Builds the command-line parser, lets the command files fill one CommandTable, and runs the
 * command the user chose. Run parses, gathers the global options and the schema into a
 * CommandSetting, and passes it to the command's run function. The outcome that comes back holds
 * an optional result, warnings and the exit status, handled in that order. RunContained wraps the
 * whole, so that an exception ends as one printed error and a status.
 */
#include <CLI/CLI.hpp>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/console_output.h"
#include "cli/program_entry.h"
#include "cli/result_writers.h"
#include "cli/skins_folder.h"
#include "platform/console.h"
#include "theme_files/tool_error.h"

namespace veneerkit::tool {

namespace {

// In the order --help lists the commands.
constexpr void (*kCommandFiles[])(CommandTable&) = {
    AddThemeCommands, AddOptionCommands,  AddDumpCommand,
    AddLintCommand,   AddPreviewCommand,  AddWatchCommand,
    AddSchemaCommand, AddPackageCommands, AddLanguageServerCommand,
};

void Write(OutputFormat format, const CommandResult& result) {
    if (format == OutputFormat::json)
        WriteJson(result);
    else
        WriteText(result);
}

int Run(int argc, char** argv) {
    CLI::App app{"Lists, selects, queries, checks, packs and installs Veneerkit skin themes.",
                 "veneerkit"};
    // Parsing fails unless exactly one subcommand is given, so a command has been picked by the
    // time Chosen() is asked.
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
    CommandTable commands(app);
    for (const auto addCommands : kCommandFiles) addCommands(commands);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // The parser throws for --help and --version as well, with exit code 0; app.exit prints
        // their text and returns 0.
        if (error.get_exit_code() == 0) return app.exit(error);
        PrintError(std::string(error.what()) + " (see veneerkit --help)");
        return kExitUsage;
    }
    const Command& command = commands.Chosen();
    const OutputFormat chosen = json                    ? OutputFormat::json
                                : formatName == "json"  ? OutputFormat::json
                                : formatName == "sarif" ? OutputFormat::sarif
                                                        : OutputFormat::text;
    // --format is a global option, so the parser takes sarif with each command. The refusal has to
    // wait until the command is known, and comes before it does any work.
    if (chosen == OutputFormat::sarif && !command.writesSarif)
        throw ToolError(kExitUsage, "--format sarif is for lint only");
    CommandSetting setting;
    setting.shownSkinsFolder =
        command.findsSkinsFolders ? std::u16string() : ChooseSkinsFolder(skins);
    setting.format = chosen;
    setting.skins = skins;
    std::optional<ChosenSchema> schema;
    if (command.readsSchema) schema = ChooseSchema(command.schemaFile, setting.shownSkinsFolder);
    SchemaBasis schemas = schema ? SchemaBasis(schema->schema, schema->shownFile)
                                 : SchemaBasis::OtherInstalledThemes();
    // Points at a local, which lives until run has returned. It is set only for commands with
    // readsSchema, so a command that dereferences setting.schemas must set that flag.
    if (command.readsSchema) setting.schemas = &schemas;
    const CommandOutcome outcome = command.run(setting);
    if (outcome.result) Write(chosen, *outcome.result);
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
        // A ToolError brings its own exit status; the handlers below print and fall through to
        // kExitNegative.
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
