/*
 * Tells which sub-folders of the skins folder the catalogue lists as themes and why it skips the
 * others, and finds names that match the disk except for their case. ListSkinsFolder scans the
 * catalogue once, reports on each sub-folder with the help of WhySkipped, and returns those worth
 * linting. FindNameIgnoringCase looks up one entry; DiskSpelling follows a whole relative path and
 * remembers its listings and answers. Paths under the skins folder are made by plain
 * concatenation, so that folder's path has to end with a separator.
 */
#include "checks/theme_folder_rules.h"

#include <algorithm>
#include <filesystem>

#include "checks/skin_file.h"
#include "checks/skin_text_rules.h"
#include "ini/ini_reader.h"
#include "ini/profile_file.h"
#include "ini/profile_string.h"
#include "platform/platform.h"
#include "skin/normalize_name.h"
#include "theme/theme_catalogue.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// Why the catalogue does not list the folder, in the order its scan finds out; what to do.
struct SkipReason {
    std::string why;
    std::string hint;
};

// Nothing means that the entry has exactly this spelling and, when a folder is wanted, is one. A
// plain file named "common" passes the name test, fails IsDirectory and ends up at the "has no
// folder" reason.
std::optional<SkipReason> MissingEntry(const std::u16string& folder, std::u16string_view name,
                                       bool isFolder, std::u16string_view where) {
    const auto found = FindNameIgnoringCase(folder, name);
    const std::u16string path = JoinPath({folder, name});
    if (found && *found == name && (isFolder ? platform::IsDirectory(path) : true)) return {};
    const std::string what = std::string(isFolder ? "folder " : "file ") + Quoted(name);
    if (found && *found != name)
        return SkipReason{std::string(where.empty() ? "it" : platform::EncodeUtf8(where)) +
                              " has no " + what + ", only " + Quoted(*found) +
                              ", which differs in case: POSIX does not take it for " + Quoted(name),
                          "rename " + Quoted(*found) + " to " + Quoted(name)};
    return SkipReason{
        std::string(where.empty() ? "it" : platform::EncodeUtf8(where)) + " has no " + what,
        isFolder ? "a theme needs common/skin.ini with [Skin] Description=NAME"
                 : "add common/skin.ini with [Skin] Description=NAME"};
}

// Each test relies on those before it: the folder's name, common, skin.ini, its [Skin] section,
// the Description, and last a clash of display names. The first to fail gives the only reason
// reported.
std::optional<SkipReason> WhySkipped(const ThemeCatalogue& catalogue, const std::u16string& skins,
                                     const std::u16string& name) {
    if (name.find_first_of(u"\\/") != std::u16string::npos)
        return SkipReason{"its name holds a \"\\\", which the catalogue never takes for one folder",
                          "rename the folder without \"\\\""};
    const std::u16string folder = skins + name;
    if (auto missing = MissingEntry(folder, u"common", true, u"")) return missing;
    const std::u16string common = JoinPath({folder, u"common"});
    if (auto missing = MissingEntry(common, u"skin.ini", false, u"common")) return missing;
    const std::u16string marker = JoinPath({common, u"skin.ini"});
    const auto document = ReadProfileFile(marker);
    if (document == nullptr)
        return SkipReason{"common/skin.ini cannot be read", "make it a regular, readable file"};
    if (document->FindSection(u"Skin") == nullptr) {
        // The one mistake that hides every section is reported as that, at the file.
        if (ReadWithMissingMark(ReadSkinFile(std::filesystem::path(platform::NativePath(marker)))))
            return SkipReason{
                "common/skin.ini is UTF-16 without a byte order mark, in which the "
                "library finds no [Skin] section",
                "save it as UTF-16 with a byte order mark, or as UTF-8 with one"};
        return SkipReason{"common/skin.ini has no [Skin] section",
                          "add [Skin] with Description=NAME"};
    }
    if (!FindProfileString(*document, u"Skin", u"Description"))
        return SkipReason{"[Skin] in common/skin.ini has no Description",
                          "add Description=NAME to [Skin]"};
    IniReader reader;
    const std::u16string& displayName = reader.ReadValue(u"Description", u"Skin", marker);
    if (displayName.empty())
        return SkipReason{"its [Skin] Description is empty (as read: up to a \";\", trimmed)",
                          "give the theme a name: Description=NAME"};
    // The catalogue keeps one folder for a display name, so another folder under this name means a
    // clash. Cutting off the skins prefix leaves the bare name: with "/s/" as skins, "/s/Dark"
    // gives "Dark".
    const auto listed = catalogue.entries().find(displayName);
    if (listed != catalogue.entries().end() && listed->second != folder) {
        const std::u16string other = listed->second.substr(skins.size());
        return SkipReason{"its display name " + Quoted(displayName) + " is also that of " +
                              Quoted(other) + ", which the catalogue lists instead",
                          "give one of the two themes another Description"};
    }
    return std::nullopt;
}

}  // namespace

// An exact match wins wherever it stands, so the loop goes on after a variant. With the entries
// "Skin.ini" and "skin.ini", a search for "skin.ini" remembers the first but returns the second. A
// folder that cannot be listed gives nothing, like an empty one.
std::optional<std::u16string> FindNameIgnoringCase(const std::u16string& folder,
                                                   std::u16string_view name) {
    const auto entries = platform::ListFolder(folder + platform::PathSeparator());
    if (!entries) return std::nullopt;
    std::optional<std::u16string> variant;
    const std::u16string folded = NormalizeName(name);
    for (const std::u16string& entry : *entries) {
        if (entry == name) return entry;
        if (!variant && NormalizeName(entry) == folded) variant = entry;
    }
    return variant;
}

std::optional<std::u16string> CheckNameCase(const std::u16string& folder, std::u16string_view name,
                                            const std::u16string& lintFolder,
                                            std::vector<LintFinding>& findings) {
    auto found = FindNameIgnoringCase(folder, name);
    if (!found || *found == name) return found;
    FileFindings(JoinPath({lintFolder, *found}), findings)
        .Add(0, 0, "name-case-differs",
             "named " + Quoted(*found) + ", where the library opens " + Quoted(name) +
                 ": it works on Windows, whose names ignore case, not on POSIX",
             "rename it to " + Quoted(name));
    return found;
}

// The listing is entered before the folder is read, so a folder that cannot be listed stays known
// as empty and is not asked for again. The reference survives later insertions, as a std::map does
// not move its nodes.
const DiskSpelling::Listing& DiskSpelling::ListingOf(const std::u16string& folder) {
    const auto [found, added] = listings_.try_emplace(folder);
    if (!added) return found->second;
    const auto entries = platform::ListFolder(folder + platform::PathSeparator());
    for (const std::u16string& entry : entries.value_or(std::vector<std::u16string>())) {
        found->second.byFolded.try_emplace(NormalizeName(entry), entry);
        found->second.names.insert(entry);
    }
    return found->second;
}

// An empty answer is stored too; the flag added, not the answer, tells a new value from a known
// one. Spell does not touch answers_, so the iterator stays valid across the call.
std::optional<std::u16string> DiskSpelling::Of(const std::u16string& folder,
                                               std::u16string_view value) {
    auto& answers = answers_[folder];
    const auto [answer, added] = answers.try_emplace(std::u16string(value));
    if (added) answer->second = Spell(folder, value);
    return answer->second;
}

// Copies the value part by part in the spelling on disk and keeps its separators. For
// "Images/Btn.png", where the disk has images and btn.png, at moves to folder/images and the
// result is "images/btn.png". A part without a match ends the walk with nothing, even if an
// earlier one differed.
std::optional<std::u16string> DiskSpelling::Spell(const std::u16string& folder,
                                                  std::u16string_view value) {
    std::u16string spelt;
    std::u16string at = folder;  // where the parts so far lead
    bool differs = false;
    std::size_t begin = 0;
    while (begin <= value.size()) {
        // Without a further separator end is the value's size, so begin passes it and the loop
        // stops. After a trailing separator begin equals the size, and one last empty part is
        // taken.
        const std::size_t end = std::min(value.find_first_of(u"\\/", begin), value.size());
        const std::u16string part(value.substr(begin, end - begin));
        begin = end + 1;
        if (!part.empty() && part != u"." && part != u"..") {
            const Listing& listing = ListingOf(at);
            std::u16string onDisk = part;
            // The exact name goes first, since a POSIX folder can hold both "a.png" and "A.png",
            // and then neither is misspelt.
            if (listing.names.count(part) == 0) {
                const auto found = listing.byFolded.find(NormalizeName(part));
                if (found == listing.byFolded.end()) return std::nullopt;
                onDisk = found->second;
                differs = true;
            }
            spelt += onDisk;
            at = JoinPath({at, onDisk});
        } else {
            spelt += part;
            if (part == u"..") at = JoinPath({at, part});
        }
        if (end < value.size()) spelt += value[end];
    }
    if (!differs) return std::nullopt;
    return spelt;
}

std::vector<ThemeFolder> ListSkinsFolder(std::vector<LintFinding>& findings) {
    const std::u16string skins = GetSkinsFolder();
    const auto entries = platform::ListFolder(skins);
    if (!entries) throw ToolError(kExitUsage, "cannot read the skins folder " + Quoted(skins));
    ThemeCatalogue catalogue;
    catalogue.Scan(skins);
    std::vector<ThemeFolder> themes;
    for (const std::u16string& name : *entries) {
        const std::u16string folder = skins + name;
        if (name == u"." || name == u".." || !platform::IsDirectory(folder)) continue;
        FileFindings found(name, findings);
        bool listed = false;
        // The catalogue is keyed by display name, so the folder is searched for by path, which has
        // to be spelt as skins followed by the name.
        for (const auto& [displayName, listedFolder] : catalogue.entries()) {
            if (listedFolder != folder) continue;
            listed = true;
            found.Add(0, 0, "listed-theme",
                      "a theme: the catalogue lists it as " + Quoted(displayName), "");
        }
        if (!listed) {
            const SkipReason skipped =
                WhySkipped(catalogue, skins, name)
                    .value_or(SkipReason{"for a reason lint cannot tell", ""});
            found.Add(0, 0, "skipped-folder",
                      "not a theme: the catalogue skips the folder, as " + skipped.why,
                      skipped.hint);
        }
        // A folder that the catalogue skips is handed on too, for instance one without a
        // Description, so that its files still get checked.
        const auto common = FindNameIgnoringCase(folder, u"common");
        if (common && platform::IsDirectory(JoinPath({folder, *common})))
            themes.push_back({folder, name});
    }
    return themes;
}

}  // namespace veneerkit::tool
