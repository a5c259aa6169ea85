#include <filesystem>
#include <fstream>

#include "cli/commands.h"
#include "pages/preview_page.h"
#include "theme_files/theme_folder.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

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
    const std::filesystem::path output(platform::DecodeUtf8(request.output));
    std::ofstream stream(output, std::ios::binary | std::ios::trunc);
    stream.write(page.data(), static_cast<std::streamsize>(page.size()));
    stream.close();
    if (!stream)
        throw ToolError(kExitNegative,
                        "cannot write " + Quoted(platform::DecodeUtf8(request.output)));
    return {WrittenPage{request.output, page.size()}};
}

}  // namespace veneerkit::tool
