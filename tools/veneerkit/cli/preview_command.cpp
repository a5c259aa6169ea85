#include "cli/commands.h"
#include "cli/output_file.h"
#include "pages/preview_page.h"
#include "theme_files/theme_folder.h"
#include "theme_files/tool_error.h"

namespace veneerkit::tool {

CommandOutcome RunPreview(const PreviewRequest& request) {
    if (request.output.empty()) throw ToolError(kExitUsage, "-o needs a file name");
    ImageEmbedder images;
    std::string page;
    const ThemeSchema* schema = request.schema ? &request.schema->schema : nullptr;
    if (request.all) {
        page = ThemeComparisonPage(AllThemeFolders(), images, schema);
    } else {
        page = ThemePreviewPage(
            request.theme ? FindThemeFolder(*request.theme) : SelectedThemeFolder(), images,
            schema);
    }
    WriteOutputFile(request.output, page);
    return {WrittenPage{request.output, page.size()}};
}

}  // namespace veneerkit::tool
