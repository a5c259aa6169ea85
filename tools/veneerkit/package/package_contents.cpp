#include "package/package_contents.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/folders.h"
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

// One path for the folder being walked and one for its name inside the theme, each grown by a
// part on the way down and cut back on the way up: a deep folder costs memory in proportion to
// its depth, not to its depth squared as a full path held at every level would.
struct Walk {
    const PackageLimits& limits;
    std::string top;
    ThemeFiles found;
    std::uint64_t bytes = 0;
    std::filesystem::path::string_type path;
    std::string relative;  // UTF-8, "/" between folders
    std::ptrdiff_t depth = 0;
};

void Visit(Walk& walk);

enum class EntryType { notText, hidden, link, folder, regularFile, special };

// The entry at walk.path, named leaf. Its path is held here only, not while the folders below are
// walked.
EntryType TypeOf(const Walk& walk, const std::filesystem::path& leaf,
                 const platform::EntryName& entryName) {
    if (!entryName.text) return EntryType::notText;
    const std::u16string name = leaf.u16string();
    if (!name.empty() && name.front() == u'.') return EntryType::hidden;
    const std::filesystem::path path(walk.path);
    if (platform::IsLink(path)) return EntryType::link;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (std::filesystem::is_directory(status)) return EntryType::folder;
    return std::filesystem::is_regular_file(status) ? EntryType::regularFile : EntryType::special;
}

// The regular file at walk.path, named leaf: taken or left out.
void VisitFile(Walk& walk, const std::filesystem::path& leaf) {
    if (std::optional<std::string> reason = ReasonToLeaveOut(leaf, walk.depth)) {
        walk.found.leftOut.push_back({walk.relative, *reason});
        return;
    }
    const std::filesystem::path path(walk.path);
    ThemeFileBytes read = ReadThemeFile(path, walk.limits.mostUnpackedBytes);
    if (read.refusal)
        throw ToolError(kExitNegative,
                        "cannot read " + Quoted(path.u16string()) + ": " + read.refusal->reason);
    walk.bytes += read.bytes.size();
    if (walk.bytes > walk.limits.mostUnpackedBytes)
        throw ToolError(kExitNegative, "the theme's files pass the " +
                                           std::to_string(walk.limits.mostUnpackedBytes >> 20) +
                                           " MB a package may unpack to");
    walk.found.files.push_back({walk.top + "/" + walk.relative, std::move(read.bytes)});
    if (walk.found.files.size() > walk.limits.mostEntries)
        throw ToolError(kExitNegative, "the theme has more than the " +
                                           std::to_string(walk.limits.mostEntries) +
                                           " files a package may hold");
}

// The entry named leaf in the folder at walk.path.
void VisitEntry(Walk& walk, const std::filesystem::path& leaf) {
    const std::size_t pathLength = walk.path.size();
    const std::size_t relativeLength = walk.relative.size();
    walk.path += std::filesystem::path::preferred_separator;
    walk.path += leaf.native();
    const platform::EntryName name = platform::EntryNameOf(leaf);
    if (!walk.relative.empty()) walk.relative += '/';
    walk.relative += name.utf8;
    ++walk.depth;
    switch (TypeOf(walk, leaf, name)) {
        case EntryType::notText:
            walk.found.leftOut.push_back(
                {walk.relative,
                 "a name that is not UTF-8 (or UTF-16), which no package can carry"});
            break;
        case EntryType::hidden:
            walk.found.leftOut.push_back({walk.relative, "hidden"});
            break;
        case EntryType::link:
            walk.found.leftOut.push_back({walk.relative, "a link"});
            break;
        case EntryType::folder:
            Visit(walk);
            break;
        case EntryType::regularFile:
            VisitFile(walk, leaf);
            break;
        case EntryType::special:
            walk.found.leftOut.push_back({walk.relative, "not a regular file"});
            break;
    }
    walk.path.resize(pathLength);
    walk.relative.resize(relativeLength);
    --walk.depth;
}

// The folder at walk.path: its names are listed first, so that only they are held while the
// folders below are walked.
void Visit(Walk& walk) {
    std::vector<std::filesystem::path> children;
    {
        const std::filesystem::path folder(walk.path);
        std::error_code error;
        for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
             it.increment(error))
            children.push_back(it->path().filename());
        if (error)
            throw ToolError(kExitNegative,
                            "cannot list " + Quoted(folder.u16string()) + ": " + error.message());
    }
    for (const std::filesystem::path& child : children) VisitEntry(walk, child);
}

}  // namespace

std::optional<std::string> ReasonToLeaveOut(const std::filesystem::path& leaf,
                                            std::ptrdiff_t depth) {
    const std::u16string name = NormalizeName(leaf.u16string());
    if (name == u"skin.ini")
        return depth == 2 ? std::nullopt
                          : std::optional<std::string>(
                                "a skin.ini outside common and the module folders, which no "
                                "host reads");
    const std::u16string extension = NormalizeName(leaf.extension().u16string());
    if (std::find(kThemeExtensions.begin(), kThemeExtensions.end(), extension) !=
        kThemeExtensions.end())
        return std::nullopt;
    if (std::find(kTextNames.begin(), kTextNames.end(), name) != kTextNames.end())
        return std::nullopt;
    return "not a file type a theme uses (skin files, images, fonts, text)";
}

ThemeFiles CollectThemeFiles(const ThemeFolder& theme, const PackageLimits& limits) {
    Walk walk{limits,
              platform::EncodeUtf8(theme.name),
              {},
              0,
              std::filesystem::path(theme.folder).native(),
              {},
              0};
    Visit(walk);
    std::sort(walk.found.files.begin(), walk.found.files.end(),
              [](const PackageFile& a, const PackageFile& b) { return a.name < b.name; });
    std::sort(walk.found.leftOut.begin(), walk.found.leftOut.end(),
              [](const LeftOutFile& a, const LeftOutFile& b) { return a.name < b.name; });
    return std::move(walk.found);
}

}  // namespace veneerkit::tool
