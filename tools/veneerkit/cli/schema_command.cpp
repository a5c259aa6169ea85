#include "checks/theme_schema.h"
#include "cli/commands.h"
#include "cli/output_file.h"
#include "theme_files/theme_folder.h"
#include "theme_files/tool_error.h"

namespace veneerkit::tool {

CommandOutcome RunSchema(const SchemaRequest& request) {
    if (request.output.empty()) throw ToolError(kExitUsage, "-o needs a file name");
    if (request.themes.empty()) throw ToolError(kExitUsage, "--from needs a theme");
    std::vector<ThemeFolder> themes;
    for (const std::u16string& theme : request.themes) themes.push_back(FindThemeFolder(theme));
    const ThemeSchema schema = InferThemeSchema(themes);
    const std::string text = ThemeSchemaJson(schema);
    WriteOutputFile(request.output, text);
    WrittenSchema written;
    written.output = request.output;
    written.modules = schema.modules.size();
    for (const SchemaModule& module : schema.modules) {
        written.sections += module.sections.size();
        for (const SchemaSection& section : module.sections) written.keys += section.keys.size();
    }
    return {written};
}

}  // namespace veneerkit::tool
