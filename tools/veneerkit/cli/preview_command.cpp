/*
 * Writes a theme, or a comparison of the theme folders, as one HTML page. RunPreview builds the
 * page in memory from the named theme, the selected one or the whole set, then passes it to
 * WriteOutputFile and reports the name and size. The arguments are shared between the parser,
 * which fills them, and the run function, which reads them afterwards.
 */
#include <memory>
#include <optional>
#include <string>

#include "cli/commands.h"
#include "cli/output_file.h"
#include "pages/preview_page.h"
#include "theme_files/theme_folder.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

struct PreviewArguments {
    std::optional<std::string> theme;  // display or folder name; the selected theme when not set
    bool all = false;                  // every theme folder side by side instead
    std::string output;                // the HTML file to write, UTF-8
};

CommandOutcome RunPreview(const PreviewArguments& arguments, const CommandSetting& setting) {
    // The parser only makes sure that -o is given; an empty name gets this far and is refused
    // before a page is built.
    if (arguments.output.empty()) throw ToolError(kExitUsage, "-o needs a file name");
    ImageEmbedder images;
    std::string page;
    if (arguments.all) {
        page = ThemeComparisonPage(AllThemeFolders(), images, setting.schemas);
    } else {
        page = ThemePreviewPage(arguments.theme
                                    ? FindThemeFolder(platform::DecodeUtf8(*arguments.theme))
                                    : SelectedThemeFolder(),
                                images, setting.schemas);
    }
    // The file is opened only when the page is complete, so a failure while building it leaves an
    // existing file untouched.
    WriteOutputFile(arguments.output, page);
    return {WrittenPage{arguments.output, page.size()}};
}

}  // namespace

void AddPreviewCommand(CommandTable& table) {
    Command& preview = table.Add(
        "preview",
        "write a theme (display or folder name; default: the selected theme) as one HTML page");
    preview.readsSchema = true;
    const auto arguments = std::make_shared<PreviewArguments>();
    preview.arguments->add_option("theme", arguments->theme, "theme to show");
    // excludes finds the other option by its name, so "theme" has to be added before this line.
    preview.arguments->add_flag("--all", arguments->all, "show every theme folder side by side")
        ->excludes("theme");
    preview.arguments->add_option("-o,--output", arguments->output, "the HTML file to write")
        ->required()
        ->type_name("FILE");
    AddSchemaOption(preview);
    preview.run = [arguments](const CommandSetting& setting) {
        return RunPreview(*arguments, setting);
    };
}

}  // namespace veneerkit::tool
