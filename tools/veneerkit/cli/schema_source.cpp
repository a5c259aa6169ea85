/*
 * Picks the schema file, reads it under a size limit and parses it. It carries two forms of the
 * path throughout, one to open the file and one to show in messages.
 */
#include "cli/schema_source.h"

#include <filesystem>

#include "platform/platform.h"
#include "theme/theme_catalogue.h"
#include "theme_files/theme_file_reader.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

std::optional<ChosenSchema> ChooseSchema(const std::optional<std::string>& given,
                                         const std::u16string& shownSkinsFolder) {
    std::u16string path;
    std::u16string shown;
    if (given) {
        if (given->empty()) throw ToolError(kExitUsage, "--schema needs a file");
        path = platform::DecodeUtf8(*given);
        shown = path;
    } else {
        path = GetSkinsFolder() + std::u16string(kThemeSchemaFileName);
        // Only the default file is tested first, as its absence is normal; a given file that is
        // missing goes on to the read.
        if (!platform::PathExists(path)) return std::nullopt;
        // The file name is appended as is, so shownSkinsFolder must already end in a separator.
        shown = shownSkinsFolder + std::u16string(kThemeSchemaFileName);
    }
    const ThemeFileBytes read = ReadThemeFile(std::filesystem::path(path), kThemeSchemaLimit);
    if (read.refusal)
        throw ToolError(kExitUsage, "cannot read the theme schema " + Quoted(shown) + ": " +
                                        read.refusal->reason);
    try {
        // Parse errors become usage errors here, where the file's shown name can be added.
        return ChosenSchema{ParseThemeSchema(read.bytes), shown};
    } catch (const SchemaError& error) {
        throw ToolError(kExitUsage, "the theme schema " + Quoted(shown) + " " + error.what());
    }
}

}  // namespace veneerkit::tool
