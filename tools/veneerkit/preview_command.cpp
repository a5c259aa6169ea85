/*
 * Builds the page for one theme, or a comparison of all of them, whole in memory, then writes it
 * to the requested file and reports the result. The output is opened only after the page is built,
 * so an exception while building leaves an existing file untouched.
 */
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "commands.h"
#include "console_output.h"
#include "preview_page.h"
#include "theme_folder.h"
#include "tool_error.h"
#include "utf8_text.h"

namespace veneerkit::tool {

int RunPreview(const OutputStyle& style, const PreviewRequest& request) {
    if (request.output.empty()) throw ToolError(kExitUsage, "-o needs a file name");
    ImageEmbedder images;
    std::string page;
    if (request.all) {
        page = ThemeComparisonPage(AllThemeFolders(), images);
    } else {
        page = ThemePreviewPage(
            request.theme ? FindThemeFolder(*request.theme) : SelectedThemeFolder(), images);
    }
    const std::filesystem::path output(platform::DecodeUtf8(request.output));
    std::ofstream stream(output, std::ios::binary | std::ios::trunc);
    stream.write(page.data(), static_cast<std::streamsize>(page.size()));
    // Closing flushes what is still buffered, so a late write error shows in the stream's state
    // only after this; a failed open shows there too.
    stream.close();
    if (!stream)
        throw ToolError(kExitNegative,
                        "cannot write " + Quoted(platform::DecodeUtf8(request.output)));
    if (style.json)
        PrintJson({{"output", request.output}, {"bytes", page.size()}});
    else
        PrintLine("wrote " + request.output);
    return 0;
}

}  // namespace veneerkit::tool
