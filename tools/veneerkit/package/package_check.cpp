#include "package/package_check.h"

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "ini/ini_reader.h"
#include "ini/profile_document.h"
#include "package/archive_refusal.h"
#include "package/entry_inflater.h"
#include "package/entry_names.h"
#include "package/package_layout.h"
#include "theme_files/display_name.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// Every path the entries make, their folders included, part by part under its folded form: two
// that fold alike are one file on Windows, and a file cannot be a folder too. Each part is kept
// once under its folder's number, so the check costs time and memory in proportion to the names.
void CheckDistinctPaths(const std::vector<ZipEntry>& entries) {
    struct Seen {
        std::size_t number;     // of the path, for the parts below it
        std::string_view path;  // as the first entry to reach it spells it
        std::size_t partAt;     // where its last part begins in path
        const ZipEntry* entry;  // that entry
        bool folder;
        bool explicitEntry;  // an entry of its own, not only a folder on another's way
    };
    std::map<std::pair<std::size_t, std::u16string>, Seen> seen;
    for (const ZipEntry& entry : entries) {
        std::string_view path = entry.name;
        if (!path.empty() && path.back() == '/') path.remove_suffix(1);
        std::size_t folder = 0;
        for (std::size_t begin = 0; begin <= path.size();) {
            const std::size_t end = std::min(path.find('/', begin), path.size());
            const bool last = end == path.size();
            const bool isFolder = !last || entry.kind == EntryKind::folder;
            const std::string_view spelt = path.substr(0, end);
            const std::string_view part = path.substr(begin, end - begin);
            const auto [at, inserted] =
                seen.try_emplace({folder, FoldNameCase(part)},
                                 Seen{seen.size() + 1, spelt, begin, &entry, isFolder, last});
            Seen& before = at->second;
            const auto other = [&] { return "entry \"" + before.entry->name + "\""; };
            // The folders before it are spelt alike, or an earlier part would have been refused:
            // its last part tells.
            const std::string_view beforePart = before.path.substr(before.partAt);
            if (!inserted && beforePart != part &&
                NormalizedName(beforePart) == NormalizedName(part))
                throw ArchiveRefusal(entry.name, "duplicate-name",
                                     "\"" + std::string(spelt) + "\" is \"" +
                                         std::string(before.path) + "\" of " + other() +
                                         " in another Unicode form (composed or decomposed)");
            if (!inserted && beforePart != part)
                throw ArchiveRefusal(entry.name, "name-case",
                                     "\"" + std::string(spelt) +
                                         "\" differs only in letter case from \"" +
                                         std::string(before.path) + "\" of " + other());
            if (!inserted && before.folder != isFolder)
                throw ArchiveRefusal(
                    entry.name, "file-and-folder",
                    "\"" + std::string(spelt) + "\" is a file and a folder (" + other() + ")");
            if (!inserted && last && before.explicitEntry)
                throw ArchiveRefusal(entry.name, "duplicate-name", "repeats " + other());
            if (!inserted && last) before.explicitEntry = true;
            folder = before.number;
            begin = end + 1;
        }
    }
}

}  // namespace

CheckedPackage CheckPackage(std::string_view archive, const PackageLimits& limits) {
    CheckedPackage package;
    package.entries = ReadZipDirectory(archive, limits);
    for (const ZipEntry& entry : package.entries)
        if (const std::optional<NameFault> fault = CheckEntryName(entry.name))
            throw ArchiveRefusal(entry.name, fault->rule, fault->message);
    // Every entry is held to every rule, those the theme leaves out too.
    CheckDistinctPaths(package.entries);
    package.layout = FindPackageLayout(package.entries);

    const std::string marker = package.layout.prefix + "common/skin.ini";
    const ZipEntry* markerEntry = nullptr;
    std::string markerBytes;
    UnpackBudget budget(limits);
    for (const ZipEntry& entry : package.entries) {
        const bool isMarker = entry.kind == EntryKind::file && entry.name == marker;
        if (isMarker) markerEntry = &entry;
        UnpackEntry(archive, entry, budget, [&](std::string_view piece) {
            if (isMarker) markerBytes.append(piece);
        });
        package.unpackedBytes += entry.size;
    }
    if (markerEntry == nullptr)
        throw ArchiveRefusal("", "no-skin-file",
                             "no \"" + marker + "\": the theme's common skin file is missing");
    const ProfileDocument markerFile(markerBytes);
    IniReader reader;
    package.displayName = reader.ReadValue(u"Description", u"Skin", &markerFile);
    package.author = reader.ReadValue(u"Author", u"Skin", &markerFile);
    package.version = reader.ReadValue(u"Version", u"Skin", &markerFile);
    if (package.displayName.empty())
        throw ArchiveRefusal(marker, "no-description",
                             "no Description in its [Skin] section, so no host would list the "
                             "theme");
    if (const std::optional<HiddenCharacter> hidden = FindHiddenCharacter(package.displayName))
        throw ArchiveRefusal(marker, "description-hidden-character",
                             "its Description " + Quoted(package.displayName) + " " +
                                 hidden->message + ", so that it may pass for another theme's");
    package.folderName = package.layout.topFolder;
    if (package.folderName.empty()) {
        package.folderName = FolderNameFor(platform::EncodeUtf8(package.displayName));
        if (const std::optional<NameFault> fault = CheckEntryName(package.folderName))
            throw ArchiveRefusal(
                marker, fault->rule,
                "the folder name \"" + package.folderName +
                    "\" made from its Description cannot be used: " + fault->message);
    }
    return package;
}

}  // namespace veneerkit::tool
