#include "package/package_contents.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "package/folder_moves.h"
#include "skin/normalize_name.h"
#include "theme_files/theme_file_reader.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

constexpr std::array<std::u16string_view, 17> kThemeExtensions = {
    u".png", u".jpg", u".jpeg", u".gif",  u".bmp",   u".ico", u".cur", u".svg", u".webp",
    u".ttf", u".otf", u".ttc",  u".woff", u".woff2", u".txt", u".md",  u".rtf"};
// Text files a theme carries by name alone.
constexpr std::array<std::u16string_view, 8> kTextNames = {
    u"license", u"licence", u"copying", u"readme", u"notice", u"authors", u"credits", u"changelog"};

struct Walk {
    const PackageLimits& limits;
    std::string top;
    ThemeFiles found;
    std::uint64_t bytes = 0;
};

std::string Utf8Name(const std::filesystem::path& relative) {
    return relative.generic_u8string();
}

// What the file is to a theme, or why it stays out.
std::optional<std::string> ReasonToLeaveOut(const std::filesystem::path& relative) {
    const std::u16string name = NormalizeName(relative.filename().u16string());
    const auto depth = std::distance(relative.begin(), relative.end());
    if (name == u"skin.ini")
        return depth == 2 ? std::nullopt
                          : std::optional<std::string>(
                                "a skin.ini outside common and the module folders, which no "
                                "host reads");
    const std::u16string extension = NormalizeName(relative.extension().u16string());
    if (std::find(kThemeExtensions.begin(), kThemeExtensions.end(), extension) !=
        kThemeExtensions.end())
        return std::nullopt;
    if (std::find(kTextNames.begin(), kTextNames.end(), name) != kTextNames.end())
        return std::nullopt;
    return "not a file type a theme uses (skin files, images, fonts, text)";
}

void Visit(Walk& walk, const std::filesystem::path& folder, const std::filesystem::path& relative);

void VisitEntry(Walk& walk, const std::filesystem::path& path,
                const std::filesystem::path& relative) {
    const std::string shown = Utf8Name(relative);
    const std::u16string leaf = relative.filename().u16string();
    if (!leaf.empty() && leaf.front() == u'.') {
        walk.found.leftOut.push_back({shown, "hidden"});
        return;
    }
    if (IsLink(path)) {
        walk.found.leftOut.push_back({shown, "a link"});
        return;
    }
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (std::filesystem::is_directory(status)) return Visit(walk, path, relative);
    if (!std::filesystem::is_regular_file(status)) {
        walk.found.leftOut.push_back({shown, "not a regular file"});
        return;
    }
    if (std::optional<std::string> reason = ReasonToLeaveOut(relative)) {
        walk.found.leftOut.push_back({shown, *reason});
        return;
    }
    ThemeFileBytes read = ReadThemeFile(path, walk.limits.mostUnpackedBytes);
    if (read.refusal)
        throw ToolError(kExitNegative,
                        "cannot read " + Quoted(path.u16string()) + ": " + read.refusal->reason);
    walk.bytes += read.bytes.size();
    if (walk.bytes > walk.limits.mostUnpackedBytes)
        throw ToolError(kExitNegative, "the theme's files pass the " +
                                           std::to_string(walk.limits.mostUnpackedBytes >> 20) +
                                           " MB a package may unpack to");
    walk.found.files.push_back({walk.top + "/" + shown, std::move(read.bytes)});
    if (walk.found.files.size() > walk.limits.mostEntries)
        throw ToolError(kExitNegative, "the theme has more than the " +
                                           std::to_string(walk.limits.mostEntries) +
                                           " files a package may hold");
}

void Visit(Walk& walk, const std::filesystem::path& folder, const std::filesystem::path& relative) {
    std::error_code error;
    std::vector<std::filesystem::path> children;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error))
        children.push_back(it->path());
    if (error)
        throw ToolError(kExitNegative,
                        "cannot list " + Quoted(folder.u16string()) + ": " + error.message());
    for (const std::filesystem::path& child : children)
        VisitEntry(walk, child, relative / child.filename());
}

}  // namespace

ThemeFiles CollectThemeFiles(const ThemeFolder& theme, const PackageLimits& limits) {
    Walk walk{limits, platform::EncodeUtf8(theme.name), {}};
    Visit(walk, std::filesystem::path(theme.folder), {});
    std::sort(walk.found.files.begin(), walk.found.files.end(),
              [](const PackageFile& a, const PackageFile& b) { return a.name < b.name; });
    std::sort(walk.found.leftOut.begin(), walk.found.leftOut.end(),
              [](const LeftOutFile& a, const LeftOutFile& b) { return a.name < b.name; });
    return std::move(walk.found);
}

}  // namespace veneerkit::tool
