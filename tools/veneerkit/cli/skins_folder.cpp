#include "cli/skins_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/platform.h"
#include "theme/theme_catalogue.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

std::u16string WithSeparator(std::u16string folder) {
    if (!folder.empty() && folder.back() != u'/' && folder.back() != platform::PathSeparator())
        folder += platform::PathSeparator();
    return folder;
}

// Relative to the current folder where it can be, so that an editor opens the path from there.
std::u16string AsSeenFromHere(const std::u16string& folder) {
    std::error_code error;
    const std::filesystem::path relative =
        std::filesystem::proximate(std::filesystem::path(folder), error);
    if (error || relative.empty()) return folder;
    return relative.u16string();
}

}  // namespace

std::u16string ChooseSkinsFolder(const std::optional<std::string>& chosen) {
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
    return WithSeparator(chosen ? platform::DecodeUtf8(*chosen) : AsSeenFromHere(folder));
}

}  // namespace veneerkit::tool
