// The tool's subcommands, each added by its own file: its arguments, its run, and what the
// command line does around the run (the schema read first, the SARIF output allowed).
#pragma once

#include <CLI/CLI.hpp>
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "cli/command_results.h"
#include "cli/schema_source.h"

namespace veneerkit::tool {

enum class OutputFormat { text, json, sarif };

// What the global options give a command's run.
struct CommandSetting {
    std::u16string shownSkinsFolder;  // as ChooseSkinsFolder gives it
    OutputFormat format = OutputFormat::text;
    // What a command that reads the schema checks themes against: the schema when there is one.
    SchemaBasis* schemas = nullptr;
    std::optional<std::string> skins;  // --skins, for a command that finds its skins folders
};

struct Command {
    CLI::App* arguments = nullptr;  // the subcommand, which takes the command's own arguments
    std::function<CommandOutcome(const CommandSetting&)> run;
    bool readsSchema = false;  // the theme schema is read, and refused when unreadable, before run
    // --format sarif may be asked for; a command that takes it writes its output as it runs.
    bool writesSarif = false;
    std::optional<std::string> schemaFile;  // --schema FILE, for a command that takes it
    // The command finds the skins folder of each file it is given, so the one beside the tool
    // need not be there; shownSkinsFolder is left empty.
    bool findsSkinsFolders = false;
};

// Adds --schema FILE, the schema to read instead of the skins folder's.
void AddSchemaOption(Command& command);

class CommandTable {
public:
    explicit CommandTable(CLI::App& app) : app_(app) {}

    // A new subcommand, listed by --help in the order added. The command stays where it is, so
    // that its options may bind to its fields.
    Command& Add(const char* name, const char* description);
    // The command the parsed command line names; one must be required of the parser.
    const Command& Chosen() const;

private:
    CLI::App& app_;
    std::deque<Command> commands_;
};

}  // namespace veneerkit::tool
