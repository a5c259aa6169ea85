/*
 * Registers the schema command and runs it: the themes named on the command line are looked up,
 * one schema is inferred from all of them together, and its JSON text is written before the counts
 * for the result are taken. The option parser fills the shared arguments object and the run
 * callback reads it later, so the callback gives a meaningful answer only after parsing.
 */
#include <memory>
#include <string>
#include <vector>

#include "checks/theme_schema.h"
#include "cli/commands.h"
#include "cli/output_file.h"
#include "theme_files/theme_folder.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

struct SchemaArguments {
    std::vector<std::string> themes;  // display or folder names
    std::string output;               // the JSON file to write, UTF-8
};

CommandOutcome RunSchema(const SchemaArguments& arguments) {
    if (arguments.output.empty()) throw ToolError(kExitUsage, "-o needs a file name");
    if (arguments.themes.empty()) throw ToolError(kExitUsage, "--from needs a theme");
    std::vector<ThemeFolder> themes;
    // Every name is looked up before the output file is written, so a lookup that throws leaves
    // that file as it was.
    for (const std::string& theme : arguments.themes)
        themes.push_back(FindThemeFolder(platform::DecodeUtf8(theme)));
    const ThemeSchema schema = InferThemeSchema(themes);
    const std::string text = ThemeSchemaJson(schema);
    WriteOutputFile(arguments.output, text);
    WrittenSchema written;
    written.output = arguments.output;
    written.modules = schema.modules.size();
    // Totals over all modules: two modules with 2 and 3 sections add 5 to sections, and keys grows
    // by the keys of those five.
    for (const SchemaModule& module : schema.modules) {
        written.sections += module.sections.size();
        for (const SchemaSection& section : module.sections) written.keys += section.keys.size();
    }
    return {written};
}

}  // namespace

void AddSchemaCommand(CommandTable& table) {
    Command& schema = table.Add(
        "schema",
        "write a first theme schema, the kind of each key inferred from reference themes");
    // The options write into this object's members, and the callback's copy of the pointer keeps
    // it alive after this function returns.
    const auto arguments = std::make_shared<SchemaArguments>();
    schema.arguments
        ->add_option("--from", arguments->themes,
                     "a reference theme (display or folder name); give one or more")
        ->required()
        ->type_name("THEME");
    schema.arguments->add_option("-o,--output", arguments->output, "the JSON file to write")
        ->required()
        ->type_name("FILE");
    schema.run = [arguments](const CommandSetting&) { return RunSchema(*arguments); };
}

}  // namespace veneerkit::tool
