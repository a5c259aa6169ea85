#include "cli/skins_folder.h"

#include <filesystem>

#include "platform/platform.h"
#include "theme/theme_catalogue.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

void ChooseSkinsFolder(const std::optional<std::string>& chosen) {
    if (chosen) {
        if (chosen->empty()) throw ToolError(kExitUsage, "--skins needs a folder");
        // Made absolute so that the file paths the core returns name the files from anywhere.
        std::filesystem::path folder =
            std::filesystem::absolute(std::filesystem::path(platform::DecodeUtf8(*chosen)));
        SetSkinsFolder(folder.make_preferred().u16string());
    }
    const std::u16string folder = GetSkinsFolder();
    if (!platform::IsDirectory(folder) || !platform::ListFolder(folder)) {
        throw ToolError(kExitUsage, "cannot read the skins folder " + Quoted(folder) +
                                        (chosen ? "" : " (choose one with --skins DIR)"));
    }
}

}  // namespace veneerkit::tool
