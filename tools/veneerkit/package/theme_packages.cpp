/*
 * Creates, packs, installs and removes themes in the skins folder. Creating and installing share
 * one path: refuse a display name that is taken or looks taken, refuse a target folder that is in
 * the way, write every file through a ThemeStaging, and commit last. Packing runs the other way,
 * from a theme folder to a zip in memory, and puts that zip through the same CheckPackage an
 * install uses before writing it out. Refusals leave as ToolErrors with an exit code, except an
 * ArchiveRefusal, which only packing turns into one.
 */
#include "package/theme_packages.h"

#include <fstream>
#include <random>
#include <system_error>

#include "ini/ini_reader.h"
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

// One trailing separator is dropped, so that the path ends in the folder's own name.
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
    // A new catalogue for each call, so the answer does not rest on one loaded earlier in the run.
    // The first match in the catalogue's order wins, be it the exact name or a look-alike.
    ThemeCatalogue catalogue;
    const std::u16string key = LookAlikeKey(displayName);
    catalogue.Reload(false);
    for (const auto& [name, folder] : catalogue.entries())
        if (name == displayName || LookAlikeKey(name) == key)
            return InstalledTheme{name, std::filesystem::path(folder)};
    return std::nullopt;
}

std::string InstalledMessage(const InstalledTheme& installed, const std::u16string& displayName) {
    // When only the look matches, both names are quoted, since the user would not find the name
    // they typed among the installed ones.
    const std::string named =
        installed.displayName == displayName
            ? Quoted(displayName)
            : Quoted(installed.displayName) + ", which looks like " + Quoted(displayName) + ",";
    return "a theme named " + named + " is installed already, in " +
           Quoted(installed.folder.u16string());
}

bool Exists(const std::filesystem::path& path) {
    std::error_code error;
    // symlink_status does not follow links, so a link that leads nowhere still counts as something
    // in the way.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

bool SameFolder(const std::filesystem::path& a, const std::filesystem::path& b) {
    std::error_code error;
    // Compares what the paths lead to, not their spelling, so two spellings of one folder match.
    // An error, as when neither path exists, counts as not the same.
    return std::filesystem::equivalent(a, b, error);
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

// Each name must begin with top and a slash, which are cut off because staging takes names inside
// the theme: with top Glass, Glass/common/skin.ini is written as common/skin.ini.
void WriteFiles(ThemeStaging& staging, const std::string& top,
                const std::vector<PackageFile>& files) {
    for (const PackageFile& file : files)
        staging.WriteFile(std::string_view(file.name).substr(top.size() + 1),
                          [&](const auto& append) { append(file.bytes); });
}

// What an author should know of how the package was read.
std::vector<std::string> LayoutNotes(const CheckedPackage& package) {
    std::vector<std::string> notes;
    if (package.layout.topFolder.empty())
        notes.push_back(
            "the package holds a theme's files without their folder; installed as "
            "the folder \"" +
            package.folderName + "\", named after its Description");
    if (package.layout.finderEntries != 0)
        notes.push_back("skipped " + std::to_string(package.layout.finderEntries) +
                        " entries the Mac Finder adds (__MACOSX/, .DS_Store)");
    return notes;
}

// The Version of the installed theme's common skin file, when it gives one.
std::optional<std::u16string> InstalledVersion(const std::filesystem::path& folder) {
    IniReader reader;
    const std::u16string file = JoinPath({folder.u16string(), u"common", u"skin.ini"});
    std::u16string version = reader.ReadValue(u"Version", u"Skin", file);
    if (version.empty()) return std::nullopt;
    return version;
}

// The parts of a version of dot-separated whole numbers ("2.10.1"); nothing for any other text,
// which has no order.
std::optional<std::vector<std::uint64_t>> VersionNumbers(std::u16string_view version) {
    std::vector<std::uint64_t> parts{0};
    bool digit = false;
    for (const char16_t unit : version) {
        // A dot counts only after a digit, so ".1" and "1..2" fall through to the last branch and
        // have no order.
        if (unit == u'.' && digit) {
            parts.push_back(0);
            digit = false;
        } else if (unit >= u'0' && unit <= u'9' && parts.back() < 1'000'000'000'000) {
            // A part below 10^12 grows to less than 10^13 here, far inside 64 bits; the check
            // above refuses a further digit, so a long run of digits cannot wrap round to a small
            // number.
            parts.back() = parts.back() * 10 + (unit - u'0');
            digit = true;
        } else {
            return std::nullopt;
        }
    }
    // True for an empty text and for one that ends in a dot, such as "2.". Past this, zeros at the
    // end are dropped, so "2.0" and "2" both give {2} and compare as equal.
    if (!digit) return std::nullopt;
    while (parts.size() > 1 && parts.back() == 0) parts.pop_back();
    return parts;
}

bool VersionIsLower(std::u16string_view version, std::u16string_view than) {
    const auto a = VersionNumbers(version);
    const auto b = VersionNumbers(than);
    // Vectors compare part by part as numbers: 2.9 is lower than 2.10, and 2 is lower than 2.0.1.
    // If either version has no order the answer is false, so no downgrade is reported on a guess.
    return a && b && *a < *b;
}

}  // namespace

// Makes a new theme, from the template or as a copy of the theme in from. All the checks, and the
// reading of the source theme, come before staging starts, so a refusal there leaves no half-made
// theme behind.
CreatedFolder CreateTheme(const std::string& displayName, const std::optional<ThemeFolder>& from) {
    if (const std::optional<std::string> fault = CheckDisplayName(displayName))
        throw ToolError(kExitUsage, "cannot name a theme " +
                                        Quoted(platform::DecodeUtf8(displayName)) + ": " + *fault);
    const std::u16string name16 = platform::DecodeUtf8(displayName);
    if (const auto installed = InstalledLookAlike(name16))
        throw ToolError(kExitNegative, InstalledMessage(*installed, name16));
    const std::string folderName = FolderNameFor(displayName);
    // The display name passed its own check, but the folder name is derived from it and must also
    // satisfy the rules for names inside a package.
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
            // Collected names start with the source theme's folder: Old/common/skin.ini becomes
            // common/skin.ini here and then gets the new folder name in front.
            const std::string relative = file.name.substr(file.name.find('/') + 1);
            file.name = folderName + "/" + relative;
            if (NormalizeName(platform::DecodeUtf8(relative)) == u"common/skin.ini") {
                // Only the common skin file gets the new Description; without this the copy would
                // carry the name of the theme it came from. Module skin files are copied as they
                // are.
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
        // Called for its refusal alone; the result is dropped. It runs before anything is written,
        // so a package that install would turn down never reaches the output path.
        CheckPackage(archive, limits);
    } catch (const ArchiveRefusal& refusal) {
        throw ToolError(kExitNegative,
                        std::string("an install would refuse the package: ") + refusal.what());
    }
    // Written beside the output, so that the rename stays in one folder; the random number keeps
    // two runs from sharing a partial file.
    std::filesystem::path partial = output;
    partial += ".partial-" + std::to_string(std::random_device()());
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(archive.data(), static_cast<std::streamsize>(archive.size()));
        // Closed before the test, because buffered bytes may reach the disk only now; a full disk
        // would otherwise go unnoticed. The test also catches a file that could not be opened.
        file.close();
        if (!file) {
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw ToolError(kExitUsage, "cannot write " + Quoted(output.u16string()));
        }
    }
    std::error_code error;
    // Replaces an existing output in one step, so an earlier package stays whole until the new one
    // is complete.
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
    // Too large is a verdict on the package and exits as a negative answer; other read failures
    // exit as wrong usage.
    if (read.refusal)
        throw ToolError(
            read.refusal->kind == RefusalKind::tooLarge ? kExitNegative : kExitUsage,
            "cannot read " + Quoted(archivePath.u16string()) + ": " + read.refusal->reason);
    const std::string& archive = read.bytes;
    // Checked before the lock is taken, so a bad package is refused without waiting for another
    // install.
    const CheckedPackage package = CheckPackage(archive, limits);

    const std::filesystem::path skins = SkinsPath();
    // Held until the function returns. The look-up of installed themes must stay below it, or an
    // install that finished during the wait would be missed.
    const InstallLock lock(skins, patience);
    const std::filesystem::path target = skins / std::filesystem::u8path(package.folderName);
    const std::optional<InstalledTheme> lookAlike = InstalledLookAlike(package.displayName);
    if (lookAlike && !replace)
        throw ToolError(kExitNegative, InstalledMessage(*lookAlike, package.displayName) +
                                           " (--replace replaces it)");
    const std::optional<std::filesystem::path> installed =
        lookAlike ? std::optional(lookAlike->folder) : std::nullopt;
    if (installed) RefuseToReplaceThroughLinks(*installed);
    // The old theme may lie in a folder of another name. Only when it is the target itself are the
    // two swapped; otherwise the target must be free and the old folder is removed afterwards.
    const bool replacesInPlace = installed && SameFolder(*installed, target);
    if (Exists(target) && !replacesInPlace)
        throw ToolError(kExitNegative,
                        Quoted(target.u16string()) + " exists already and is not the theme " +
                            Quoted(package.displayName) + "; install writes over nothing else");

    InstallOutcome outcome;
    outcome.displayName = package.displayName;
    outcome.author = package.author;
    outcome.version = package.version;
    outcome.theme = {target.u16string(), platform::DecodeUtf8(package.folderName)};
    outcome.entries = package.entries.size();
    outcome.bytes = package.unpackedBytes;
    outcome.leftOut = package.layout.leftOut;
    outcome.notes = LayoutNotes(package);
    if (installed) {
        // Read now, while the old skin file is still there; after the commit it would be gone or
        // be the new theme's.
        outcome.replacedVersion = InstalledVersion(*installed);
        outcome.olderThanReplaced =
            outcome.replacedVersion && VersionIsLower(package.version, *outcome.replacedVersion);
    }

    ThemeStaging staging(skins, package.folderName);
    // Unpacked again, and counted again, as it is written.
    UnpackBudget budget(limits);
    const std::size_t prefixLength = package.layout.prefix.size();
    // Only the entries the layout kept are written; outcome.entries above counts the whole
    // archive, the Finder's and the left out ones too.
    for (const std::size_t index : package.layout.themeEntries) {
        const ZipEntry& entry = package.entries[index];
        const std::string_view relative = std::string_view(entry.name).substr(prefixLength);
        if (entry.kind == EntryKind::folder) {
            // Folder entries are made in their own right, so a folder with no files in it is
            // installed as well.
            staging.MakeFolder(relative);
            continue;
        }
        staging.WriteFile(relative,
                          [&](const auto& append) { UnpackEntry(archive, entry, budget, append); });
        ++outcome.files;
    }
    if (replacesInPlace) {
        staging.CommitReplacing(target);
        outcome.replacedFolder = target.u16string();
    } else {
        staging.Commit();
        // The old folder goes only after the new theme is committed, so a failed unpack or commit
        // leaves the old theme installed.
        if (installed) {
            RemoveThemeFolder(*installed);
            outcome.replacedFolder = installed->u16string();
        }
    }
    return outcome;
}

// Uses the same RemoveThemeFolder as a replace does for an old folder of another name, so a change
// there affects both.
void RemoveTheme(const ThemeFolder& theme) {
    RemoveThemeFolder(std::filesystem::path(theme.folder));
}

}  // namespace veneerkit::tool
