#include "package/package_check.h"

#include <map>

#include "ini/ini_reader.h"
#include "package/archive_refusal.h"
#include "package/entry_inflater.h"
#include "package/entry_names.h"
#include "platform/profile_snapshot.h"

namespace veneerkit::tool {

namespace {

constexpr std::string_view kMarker = "common/skin.ini";

std::string WithoutSlash(std::string_view name) {
    if (!name.empty() && name.back() == '/') name.remove_suffix(1);
    return std::string(name);
}

std::string TopFolderOf(const std::vector<ZipEntry>& entries) {
    if (entries.empty()) throw ArchiveRefusal("", "empty", "the archive holds no entry");
    std::string top;
    for (const ZipEntry& entry : entries) {
        const std::string path = WithoutSlash(entry.name);
        const std::size_t slash = path.find('/');
        if (slash == std::string::npos && entry.kind == EntryKind::file)
            throw ArchiveRefusal(entry.name, "top-folder",
                                 "lies outside a top folder; a package holds one folder, the "
                                 "theme's");
        const std::string first = path.substr(0, slash);
        if (top.empty()) top = first;
        if (first != top)
            throw ArchiveRefusal(
                entry.name, "top-folder",
                "more than one top folder (\"" + top + "\" and \"" + first + "\")");
    }
    return top;
}

// Every path the entries make, their folders included, by its folded form: two that fold alike
// are one file on Windows, and a file cannot be a folder too.
void CheckDistinctPaths(const std::vector<ZipEntry>& entries) {
    struct Seen {
        std::string path;
        const ZipEntry* entry;
        bool folder;
        bool explicitEntry;
    };
    std::map<std::u16string, Seen> seen;
    const auto add = [&](const std::string& path, const ZipEntry& entry, bool folder,
                         bool explicitEntry) {
        const auto [at, inserted] =
            seen.try_emplace(FoldNameCase(path), Seen{path, &entry, folder, explicitEntry});
        if (inserted) return;
        Seen& before = at->second;
        const std::string other = "entry \"" + before.entry->name + "\"";
        if (before.path != path)
            throw ArchiveRefusal(entry.name, "name-case",
                                 "\"" + path + "\" differs only in letter case from \"" +
                                     before.path + "\" of " + other);
        if (before.folder != folder)
            throw ArchiveRefusal(entry.name, "file-and-folder",
                                 "\"" + path + "\" is a file and a folder (" + other + ")");
        if (explicitEntry && before.explicitEntry)
            throw ArchiveRefusal(entry.name, "duplicate-name", "repeats " + other);
        if (explicitEntry) before = Seen{path, &entry, folder, true};
    };
    for (const ZipEntry& entry : entries) {
        const std::string path = WithoutSlash(entry.name);
        for (std::size_t slash = path.find('/'); slash != std::string::npos;
             slash = path.find('/', slash + 1))
            add(path.substr(0, slash), entry, true, false);
        add(path, entry, entry.kind == EntryKind::folder, true);
    }
}

}  // namespace

CheckedPackage CheckPackage(std::string_view archive, const PackageLimits& limits) {
    CheckedPackage package;
    package.entries = ReadZipDirectory(archive, limits);
    for (const ZipEntry& entry : package.entries)
        if (const std::optional<NameFault> fault = CheckEntryName(entry.name))
            throw ArchiveRefusal(entry.name, fault->rule, fault->message);
    package.topFolder = TopFolderOf(package.entries);
    CheckDistinctPaths(package.entries);

    const std::string marker = package.topFolder + "/" + std::string(kMarker);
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
    IniReader reader;
    package.displayName =
        reader.ReadValue(u"Description", u"Skin", platform::ProfileSnapshot(markerBytes));
    if (package.displayName.empty())
        throw ArchiveRefusal(marker, "no-description",
                             "no Description in its [Skin] section, so no host would list the "
                             "theme");
    return package;
}

}  // namespace veneerkit::tool
