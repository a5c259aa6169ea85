/*
 * Keeps the tool's subcommands: registrars get a Command from Add and fill in its options and run,
 * and once the command line is parsed Chosen gives the one to run.
 */
#include "cli/command_table.h"

#include <stdexcept>

namespace veneerkit::tool {

void AddSchemaOption(Command& command) {
    command.arguments
        ->add_option("--schema", command.schemaFile,
                     "the theme schema to check against (default: theme-schema.json in the skins "
                     "folder, when there is one)")
        ->type_name("FILE");
}

Command& CommandTable::Add(const char* name, const char* description) {
    // Appending to a deque moves no element, so references held by earlier registrars stay valid.
    Command& command = commands_.emplace_back();
    command.arguments = app_.add_subcommand(name, description);
    return command;
}

const Command& CommandTable::Chosen() const {
    for (const Command& command : commands_) {
        if (command.arguments->parsed()) return command;
    }
    throw std::logic_error("no command was parsed");
}

}  // namespace veneerkit::tool
