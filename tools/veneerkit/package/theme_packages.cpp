#include "package/theme_packages.h"

#include <fstream>
#include <random>
#include <system_error>

#include "package/archive_refusal.h"
#include "package/entry_inflater.h"
#include "package/entry_names.h"
#include "package/package_check.h"
#include "package/theme_staging.h"
#include "package/theme_template.h"
#include "platform/folders.h"
#include "platform/platform.h"
#include "skin/normalize_name.h"
#include "theme/theme_catalogue.h"
#include "theme_files/display_name.h"
#include "theme_files/theme_file_reader.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

std::filesystem::path SkinsPath() {
    std::u16string skins = GetSkinsFolder();
    if (!skins.empty() && skins.back() == platform::PathSeparator()) skins.pop_back();
    return std::filesystem::path(skins);
}

struct InstalledTheme {
    std::u16string displayName;
    std::filesystem::path folder;
};

// The installed theme of that display name, or of one that looks the same (LookAlikeKey).
std::optional<InstalledTheme> InstalledLookAlike(const std::u16string& displayName) {
    ThemeCatalogue catalogue;
    const std::u16string key = LookAlikeKey(displayName);
    catalogue.Reload(false);
    for (const auto& [name, folder] : catalogue.entries())
        if (name == displayName || LookAlikeKey(name) == key)
            return InstalledTheme{name, std::filesystem::path(folder)};
    return std::nullopt;
}

std::string InstalledMessage(const InstalledTheme& installed, const std::u16string& displayName) {
    const std::string named =
        installed.displayName == displayName
            ? Quoted(displayName)
            : Quoted(installed.displayName) + ", which looks like " + Quoted(displayName) + ",";
    return "a theme named " + named + " is installed already, in " +
           Quoted(installed.folder.u16string());
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// A folder name from a display name: ASCII letters lower-cased, digits and letters beyond ASCII
// kept, every other run of characters one "-".
std::string FolderNameFor(const std::string& displayName) {
    std::string name;
    for (const char unit : displayName) {
        const auto byte = static_cast<unsigned char>(unit);
        if ((unit >= 'a' && unit <= 'z') || (unit >= '0' && unit <= '9') || byte >= 0x80)
            name += unit;
        else if (unit >= 'A' && unit <= 'Z')
            name += static_cast<char>(unit - 'A' + 'a');
        else if (!name.empty() && name.back() != '-')
            name += '-';
    }
    while (!name.empty() && name.back() == '-') name.pop_back();
    return name.empty() ? "theme" : name;
}

// A replace swaps the old folder out, which a link would turn into moving its target, and deletes
// it, which must find nothing it cannot delete.
void RefuseToReplaceThroughLinks(const std::filesystem::path& installed) {
    if (platform::IsLink(installed))
        throw ToolError(kExitNegative, Quoted(installed.u16string()) +
                                           " is a link; install never replaces through a link "
                                           "(remove takes the link out alone)");
    if (const std::optional<std::filesystem::path> link = FindUndeletableLink(installed))
        throw ToolError(kExitNegative, Quoted(link->u16string()) +
                                           " is a link, which this system cannot delete without "
                                           "what it leads to; nothing was replaced");
}

void WriteFiles(ThemeStaging& staging, const std::string& top,
                const std::vector<PackageFile>& files) {
    for (const PackageFile& file : files)
        staging.WriteFile(std::string_view(file.name).substr(top.size() + 1),
                          [&](const auto& append) { append(file.bytes); });
}

}  // namespace

CreatedFolder CreateTheme(const std::string& displayName, const std::optional<ThemeFolder>& from) {
    if (const std::optional<std::string> fault = CheckDisplayName(displayName))
        throw ToolError(kExitUsage, "cannot name a theme " +
                                        Quoted(platform::DecodeUtf8(displayName)) + ": " + *fault);
    const std::u16string name16 = platform::DecodeUtf8(displayName);
    if (const auto installed = InstalledLookAlike(name16))
        throw ToolError(kExitNegative, InstalledMessage(*installed, name16));
    const std::string folderName = FolderNameFor(displayName);
    if (const std::optional<NameFault> fault = CheckEntryName(folderName))
        throw ToolError(kExitUsage,
                        "the folder name \"" + folderName +
                            "\" made from the theme's name cannot be used: " + fault->message);
    const std::filesystem::path skins = SkinsPath();
    const std::filesystem::path target = skins / std::filesystem::u8path(folderName);
    if (Exists(target))
        throw ToolError(kExitNegative, Quoted(target.u16string()) +
                                           " exists already; new never writes over anything");
    std::vector<PackageFile> files;
    std::vector<LeftOutFile> leftOut;
    if (from) {
        const PackageLimits limits;
        ThemeFiles collected = CollectThemeFiles(*from, limits);
        files = std::move(collected.files);
        leftOut = std::move(collected.leftOut);
        bool described = false;
        for (PackageFile& file : files) {
            const std::string relative = file.name.substr(file.name.find('/') + 1);
            file.name = folderName + "/" + relative;
            if (NormalizeName(platform::DecodeUtf8(relative)) == u"common/skin.ini") {
                file.bytes = WithDescription(file.bytes, displayName);
                described = true;
            }
        }
        if (!described)
            throw ToolError(kExitNegative, "the theme " + Quoted(from->name) +
                                               " has no common skin.ini to start from");
    } else {
        files = TemplateThemeFiles(folderName, displayName);
    }
    ThemeStaging staging(skins, folderName);
    WriteFiles(staging, folderName, files);
    staging.Commit();
    return {{staging.target().u16string(), platform::DecodeUtf8(folderName)}, std::move(leftOut)};
}

PackOutcome PackTheme(const ThemeFolder& theme, const std::filesystem::path& output,
                      const PackageLimits& limits) {
    ThemeFiles collected = CollectThemeFiles(theme, limits);
    const std::string archive = WriteZip(collected.files);
    try {
        CheckPackage(archive, limits);
    } catch (const ArchiveRefusal& refusal) {
        throw ToolError(kExitNegative,
                        std::string("an install would refuse the package: ") + refusal.what());
    }
    std::filesystem::path partial = output;
    partial += ".partial-" + std::to_string(std::random_device()());
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(archive.data(), static_cast<std::streamsize>(archive.size()));
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw ToolError(kExitUsage, "cannot write " + Quoted(output.u16string()));
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, output, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw ToolError(kExitUsage,
                        "cannot write " + Quoted(output.u16string()) + ": " + error.message());
    }
    return {collected.files.size(), archive.size(), std::move(collected.leftOut)};
}

InstallOutcome InstallPackage(const std::filesystem::path& archivePath, bool replace,
                              const PackageLimits& limits, const LockPatience& patience) {
    const ThemeFileBytes read = ReadThemeFile(archivePath, limits.mostArchiveBytes);
    if (read.refusal)
        throw ToolError(
            read.refusal->kind == RefusalKind::tooLarge ? kExitNegative : kExitUsage,
            "cannot read " + Quoted(archivePath.u16string()) + ": " + read.refusal->reason);
    const std::string& archive = read.bytes;
    const CheckedPackage package = CheckPackage(archive, limits);

    const std::filesystem::path skins = SkinsPath();
    const InstallLock lock(skins, patience);
    const std::filesystem::path target = skins / std::filesystem::u8path(package.topFolder);
    const std::optional<InstalledTheme> lookAlike = InstalledLookAlike(package.displayName);
    if (lookAlike && !replace)
        throw ToolError(kExitNegative, InstalledMessage(*lookAlike, package.displayName) +
                                           " (--replace replaces it)");
    const std::optional<std::filesystem::path> installed =
        lookAlike ? std::optional(lookAlike->folder) : std::nullopt;
    if (installed) RefuseToReplaceThroughLinks(*installed);
    const bool replacesInPlace = installed && SameFolder(*installed, target);
    if (Exists(target) && !replacesInPlace)
        throw ToolError(kExitNegative,
                        Quoted(target.u16string()) + " exists already and is not the theme " +
                            Quoted(package.displayName) + "; install writes over nothing else");

    ThemeStaging staging(skins, package.topFolder);
    // Unpacked again, and counted again, as it is written.
    UnpackBudget budget(limits);
    const std::size_t topLength = package.topFolder.size() + 1;
    for (const ZipEntry& entry : package.entries) {
        if (entry.name.size() <= topLength) continue;
        const std::string_view relative = std::string_view(entry.name).substr(topLength);
        if (entry.kind == EntryKind::folder) {
            staging.MakeFolder(relative);
            continue;
        }
        staging.WriteFile(relative,
                          [&](const auto& append) { UnpackEntry(archive, entry, budget, append); });
    }
    InstallOutcome outcome{package.displayName,
                           {target.u16string(), platform::DecodeUtf8(package.topFolder)},
                           std::nullopt,
                           package.entries.size(),
                           package.unpackedBytes};
    if (replacesInPlace) {
        staging.CommitReplacing(target);
        outcome.replacedFolder = target.u16string();
    } else {
        staging.Commit();
        if (installed) {
            RemoveThemeFolder(*installed);
            outcome.replacedFolder = installed->u16string();
        }
    }
    return outcome;
}

void RemoveTheme(const ThemeFolder& theme) {
    RemoveThemeFolder(std::filesystem::path(theme.folder));
}

}  // namespace veneerkit::tool
