/*
 * Works out which entries of a zip belong to a theme and what prefix their names carry.
 * FindPackageLayout first sets aside the Finder's entries, then decides between a loose theme,
 * marked by common/skin.ini at the top, and a single top folder found by TopFolderOf. Only then
 * can names be cut to their part inside the theme, which LeftOutReason judges by pack's own rule.
 * Nothing is unpacked here: the result holds indexes into the caller's entries, so that vector
 * must keep its order while the layout is used.
 */
#include "package/package_layout.h"

#include <filesystem>
#include <optional>
#include <string_view>

#include "package/archive_refusal.h"

namespace veneerkit::tool {

namespace {

constexpr std::string_view kMarker = "common/skin.ini";
constexpr std::string_view kPackHint =
    "; a package holds one theme's folder: zip the folder itself, or let \"veneerkit pack\" "
    "make the package";

std::string_view WithoutSlash(std::string_view name) {
    if (!name.empty() && name.back() == '/') name.remove_suffix(1);
    return name;
}

// The Finder's resource forks (__MACOSX/ and the "._" files in it) and folder settings
// (.DS_Store), which no theme holds.
bool IsFinderEntry(std::string_view path) {
    for (std::size_t begin = 0; begin <= path.size();) {
        // At the last part find gives npos, which min turns into the path's length; begin then
        // becomes size + 1 and ends the loop.
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string_view part = path.substr(begin, end - begin);
        if (part == "__MACOSX" || part == ".DS_Store") return true;
        begin = end + 1;
    }
    return false;
}

// Why pack would leave out the entry at relative (inside the theme), if it would.
std::optional<std::string> LeftOutReason(std::string_view relative, EntryKind kind) {
    std::ptrdiff_t depth = 0;
    std::string_view leaf;
    for (std::size_t begin = 0; begin <= relative.size();) {
        const std::size_t end = std::min(relative.find('/', begin), relative.size());
        leaf = relative.substr(begin, end - begin);
        // Tested for every part, so images/.old/a.png is hidden by its folder, just as pack never
        // walks into a hidden folder.
        if (!leaf.empty() && leaf.front() == '.') return std::string("hidden");
        // common/skin.ini ends with depth 2, the one depth at which ReasonToLeaveOut keeps a
        // skin.ini.
        ++depth;
        begin = end + 1;
    }
    if (kind == EntryKind::folder) return std::nullopt;
    return ReasonToLeaveOut(std::filesystem::u8path(leaf), depth);
}

// The one top folder of the entries, or an ArchiveRefusal.
std::string TopFolderOf(const std::vector<ZipEntry>& entries,
                        const std::vector<std::size_t>& kept) {
    std::string top;
    for (const std::size_t index : kept) {
        const ZipEntry& entry = entries[index];
        const std::string_view path = WithoutSlash(entry.name);
        const std::size_t slash = path.find('/');
        // A folder entry such as Glass/ has no slash left and names the top folder itself; a file
        // without a slash has no folder to lie in.
        if (slash == std::string_view::npos && entry.kind == EntryKind::file)
            throw ArchiveRefusal(entry.name, "top-folder",
                                 "lies outside a top folder and there is no " +
                                     std::string(kMarker) + " beside it" + std::string(kPackHint));
        const std::string_view first = path.substr(0, slash);
        if (top.empty()) top = first;
        if (first != top)
            throw ArchiveRefusal(entry.name, "top-folder",
                                 "more than one top folder (\"" + top + "\" and \"" +
                                     std::string(first) + "\")" + std::string(kPackHint));
    }
    return top;
}

}  // namespace

PackageLayout FindPackageLayout(const std::vector<ZipEntry>& entries) {
    PackageLayout layout;
    std::vector<std::size_t> kept;
    bool loose = false;
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const ZipEntry& entry = entries[index];
        // Skipped before the top folder is sought, or __MACOSX/ beside the theme's folder would
        // count as a second one.
        if (IsFinderEntry(entry.name)) {
            ++layout.finderEntries;
            continue;
        }
        kept.push_back(index);
        loose = loose || (entry.kind == EntryKind::file && entry.name == kMarker);
    }
    if (kept.empty())
        throw ArchiveRefusal("", "empty",
                             entries.empty() ? "the archive holds no entry"
                                             : "the archive holds only what the Mac Finder adds");
    if (!loose) {
        layout.topFolder = TopFolderOf(entries, kept);
        layout.prefix = layout.topFolder + "/";
    }
    for (const std::size_t index : kept) {
        const ZipEntry& entry = entries[index];
        const std::string_view relative =
            WithoutSlash(std::string_view(entry.name).substr(layout.prefix.size()));
        // The top folder's own entry, Glass/ under the prefix Glass/, leaves nothing to place
        // inside the theme.
        if (relative.empty()) continue;
        if (std::optional<std::string> reason = LeftOutReason(relative, entry.kind)) {
            layout.leftOut.push_back({std::string(relative), std::move(*reason)});
            continue;
        }
        layout.themeEntries.push_back(index);
    }
    return layout;
}

}  // namespace veneerkit::tool
