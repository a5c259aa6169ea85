#include "package/theme_staging.h"

#include <cstdio>
#include <random>
#include <system_error>
#include <vector>

#include "platform/folders.h"
#include "theme_files/tool_error.h"

namespace veneerkit::tool {

namespace {

std::string Shown(const std::filesystem::path& path) {
    return "\"" + path.u8string() + "\"";
}

[[noreturn]] void Fail(const std::string& what, const std::filesystem::path& path,
                       const std::error_code& error) {
    throw ToolError(kExitNegative, "cannot " + what + " " + Shown(path) + ": " + error.message());
}

// A folder beside the skins folder that no one else has: made here, so it is ours alone. Beside
// its real path, so that a skins folder linked to another file system is reached by renames.
std::filesystem::path MakeFolderBeside(const std::filesystem::path& skinsFolder,
                                       const std::string& label) {
    const std::filesystem::path parent =
        platform::RealPath(skinsFolder).value_or(skinsFolder).parent_path();
    std::random_device random;
    std::error_code error;
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[17];
        std::snprintf(suffix, sizeof suffix, "%08x%08x", random(), random());
        std::filesystem::path folder = parent / (".veneerkit-" + label + "-" + suffix);
        if (std::filesystem::create_directory(folder, error)) return folder;
        if (error) Fail("make a temporary folder in", parent, error);
    }
    Fail("make a temporary folder in", parent, std::make_error_code(std::errc::file_exists));
}

// Calls visit(path, isLink) on each entry of the tree at path, the entries of a folder before the
// folder, entering no link, until visit returns false or the tree cannot be listed. path is grown
// by a part on the way down and cut back on the way up, and a folder's names are listed before the
// folders below are entered, so a deep tree costs memory in its depth, not its depth squared.
template <typename Visit>
bool WalkTreeAt(std::filesystem::path::string_type& path, Visit& visit, std::error_code& error) {
    std::vector<std::filesystem::path> children;
    const std::filesystem::path at(path);
    const bool link = platform::IsLink(at);
    if (!link && std::filesystem::is_directory(std::filesystem::symlink_status(at, error))) {
        for (std::filesystem::directory_iterator it(at, error), end; !error && it != end;
             it.increment(error))
            children.push_back(it->path().filename());
        if (error) return false;
    }
    for (const std::filesystem::path& child : children) {
        const std::size_t length = path.size();
        path += std::filesystem::path::preferred_separator;
        path += child.native();
        const bool goesOn = WalkTreeAt(path, visit, error);
        path.resize(length);
        if (!goesOn) return false;
    }
    return visit(at, link);
}

template <typename Visit>
void WalkTree(const std::filesystem::path& path, Visit visit, std::error_code& error) {
    std::filesystem::path::string_type at = path.native();
    WalkTreeAt(at, visit, error);
}

// Deletes the tree at path, a link deleted itself, never entered.
void RemoveTree(const std::filesystem::path& path, std::error_code& error) {
    WalkTree(
        path,
        [&](const std::filesystem::path& at, bool link) {
            if (link)
                error = platform::DeleteLink(at);
            else
                std::filesystem::remove(at, error);
            return !error;
        },
        error);
}

// Made before the file is opened, so that a failure to make them is named as such.
std::filesystem::path WithFolders(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) Fail("make", path.parent_path(), error);
    return path;
}

}  // namespace

ThemeStaging::ThemeStaging(const std::filesystem::path& skinsFolder, const std::string& folderName)
    : staging_(MakeFolderBeside(skinsFolder, "install")),
      theme_(staging_ / std::filesystem::u8path(folderName)),
      target_(skinsFolder / std::filesystem::u8path(folderName)) {
    std::error_code error;
    if (!std::filesystem::create_directory(theme_, error)) Fail("make", theme_, error);
}

ThemeStaging::~ThemeStaging() {
    std::error_code ignored;
    // A swap that could not put the old theme back leaves it here, its only copy.
    RemoveTree(keepsReplaced_ ? theme_ : staging_, ignored);
}

std::filesystem::path ThemeStaging::PathOf(std::string_view relative) const {
    return theme_ / std::filesystem::u8path(relative.begin(), relative.end()).make_preferred();
}

void ThemeStaging::MakeFolder(std::string_view relative) {
    std::error_code error;
    const std::filesystem::path folder = PathOf(relative);
    std::filesystem::create_directories(folder, error);
    if (error) Fail("make", folder, error);
}

ThemeStaging::FileWriter::FileWriter(const std::filesystem::path& path)
    : path_(WithFolders(path)), file_(path_, opened_) {
    if (opened_ == std::errc::file_exists)
        throw ToolError(kExitNegative,
                        "cannot create " + Shown(path_) +
                            ": a file of that name is there already; two entries of the package "
                            "are one file on this system");
    if (opened_) Fail("create", path_, opened_);
}

void ThemeStaging::FileWriter::Append(std::string_view bytes) {
    if (const std::error_code error = file_.Append(bytes)) Fail("write", path_, error);
}

void ThemeStaging::FileWriter::Close() {
    if (const std::error_code error = file_.Close()) Fail("write", path_, error);
}

void ThemeStaging::Commit() {
    if (const std::error_code error = platform::MoveFolderNoReplace(theme_, target_))
        Fail("move the theme into", target_, error);
}

void ThemeStaging::CommitReplacing(const std::filesystem::path& replaced) {
    const std::filesystem::path parked = staging_ / "replaced";
    if (const std::error_code error = platform::SwapFolderIn(theme_, replaced, parked)) {
        std::error_code ignored;
        if (std::filesystem::exists(std::filesystem::symlink_status(parked, ignored))) {
            keepsReplaced_ = true;
            throw ToolError(kExitNegative, "cannot swap the theme in for " + Shown(replaced) +
                                               ": " + error.message() + "; the old theme is in " +
                                               Shown(parked));
        }
        Fail("swap the theme in for", replaced, error);
    }
    // The old theme is removed with the temporary folder.
}

std::optional<std::filesystem::path> FindUndeletableLink(const std::filesystem::path& folder) {
    std::optional<std::filesystem::path> found;
    std::error_code ignored;
    WalkTree(
        folder,
        [&](const std::filesystem::path& at, bool link) {
            if (link && !platform::CanDeleteLinkItself(at)) found = at;
            return !found;
        },
        ignored);
    return found;
}

void RemoveThemeFolder(const std::filesystem::path& folder) {
    if (const std::optional<std::filesystem::path> link = FindUndeletableLink(folder))
        throw ToolError(kExitNegative,
                        Shown(*link) +
                            " is a link, which this system cannot delete "
                            "without what it leads to; nothing was removed (delete the "
                            "link yourself)");
    // The folder is a link to a theme elsewhere: only the link is taken out.
    if (platform::IsLink(folder)) {
        if (const std::error_code error = platform::DeleteLink(folder))
            Fail("delete the link", folder, error);
        return;
    }
    const std::filesystem::path parent = folder.parent_path();
    const std::filesystem::path removal = MakeFolderBeside(parent, "remove");
    const std::filesystem::path parked = removal / "theme";
    if (const std::error_code error = platform::MoveFolderNoReplace(folder, parked)) {
        std::error_code ignored;
        std::filesystem::remove(removal, ignored);
        Fail("move out of the skins folder", folder, error);
    }
    std::error_code error;
    RemoveTree(removal, error);
    if (error)
        throw ToolError(kExitNegative,
                        "removed the theme from the skins folder, but could not "
                        "delete what is left of it in " +
                            Shown(removal) + ": " + error.message());
}

}  // namespace veneerkit::tool
