#include <filesystem>
#include <fstream>

#include "checks/theme_schema.h"
#include "cli/commands.h"
#include "theme_files/theme_folder.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

CommandOutcome RunSchema(const SchemaRequest& request) {
    if (request.output.empty()) throw ToolError(kExitUsage, "-o needs a file name");
    if (request.themes.empty()) throw ToolError(kExitUsage, "--from needs a theme");
    std::vector<ThemeFolder> themes;
    for (const std::u16string& theme : request.themes) themes.push_back(FindThemeFolder(theme));
    const ThemeSchema schema = InferThemeSchema(themes);
    const std::string text = ThemeSchemaJson(schema);
    const std::filesystem::path output(platform::DecodeUtf8(request.output));
    std::ofstream stream(output, std::ios::binary | std::ios::trunc);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream.close();
    if (!stream)
        throw ToolError(kExitNegative,
                        "cannot write " + Quoted(platform::DecodeUtf8(request.output)));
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
