#include "theme/theme_catalogue.h"

#include <iterator>

#include "ini/ini_reader.h"
#include "ini/profile_file.h"
#include "platform/platform.h"
#include "theme/checked_catalogue.h"

namespace veneerkit {

namespace {

const std::u16string kEmpty;

std::u16string& SkinsFolderChoice() {
    static std::u16string folder;
    return folder;
}

}  // namespace

std::u16string GetHostExeFolder() {
    const std::u16string path = platform::ExecutablePath();
    const auto last = path.rfind(platform::PathSeparator());
    return last == std::u16string::npos ? std::u16string() : path.substr(0, last + 1);
}

std::u16string GetSkinsFolder() {
    const std::u16string& chosen = SkinsFolderChoice();
    if (!chosen.empty()) return chosen;
    return GetHostExeFolder() + u"skins" + platform::PathSeparator();
}

void SetSkinsFolder(std::u16string folder) {
    folder = platform::NativePath(folder);
    if (!folder.empty() && folder.back() != platform::PathSeparator())
        folder += platform::PathSeparator();
    SkinsFolderChoice() = std::move(folder);
}

void ThemeCatalogue::Scan(const std::u16string& skinsFolder) {
    Scan(skinsFolder, KeptListing::never);
}

void ThemeCatalogue::Scan(const std::u16string& skinsFolder, KeptListing kept) {
    entries_.clear();
    if (kept == KeptListing::whileUnchanged) {
        if (std::optional<ThemeEntries> themes = FindCheckedCatalogue(skinsFolder)) {
            entries_.swap(*themes);
            return;
        }
    }
    const std::optional<platform::FileVersion> before = platform::FindFolderVersion(skinsFolder);
    const auto names = ListSkinsFolder(skinsFolder, kept);
    if (!names) {
        KeepCheckedCatalogue(std::nullopt);
        return;
    }
    const char16_t separator = platform::PathSeparator();
    const std::u16string markerTail =
        std::u16string(1, separator) + u"common" + separator + u"skin.ini";
    IniReader reader;
    // Filled aside, so that a scan that runs out of memory leaves the catalogue empty, to be
    // scanned again, rather than short of themes for good.
    Entries themes;
    CheckedCatalogue checked;
    // A version that could still fall into the tick of a change made now would not show it.
    bool settled = before && platform::IsSettled(*before);
    // The search's first entry is the folder's own "."; the rest, ".." included, are examined.
    for (auto name = std::next(names->begin(), names->empty() ? 0 : 1); name != names->end();
         ++name) {
        // A listed name is one path component. Where the OS allows a "\" in it (POSIX), it would
        // be split again on the way back to the OS, and "..\outside" would leave the folder.
        if (name->find_first_of(u"\\/") != std::u16string::npos) continue;
        std::u16string candidate = skinsFolder + *name;
        // A file, or a folder without the marker file, reads no name: one read tells all.
        std::u16string marker = candidate + markerTail;
        // The version the read itself took is that of the bytes it parsed: no query of its own.
        const ProfileFileRead read = ReadProfileSectionWithVersion(marker, u"Skin");
        std::optional<platform::FileVersion> version = read.settledVersion;
        if (read.document == nullptr) {
            // Nothing read. Something there now may have come after the read, or be unreadable:
            // what the next check would compare is not known.
            version = platform::FindFileVersion(marker);
            if (version) settled = false;
        } else if (!version) {
            settled = false;
        }
        const std::u16string& displayName =
            reader.ReadValue(u"Description", u"Skin", read.document.get());
        if (settled) checked.markers.emplace_back(std::move(marker), version);
        if (displayName.empty()) continue;
        themes.insert_or_assign(displayName, std::move(candidate));
    }
    entries_.swap(themes);
    const std::optional<platform::FileVersion> after = platform::FindFolderVersion(skinsFolder);
    if (!settled || !after || !(*after == *before)) {
        KeepCheckedCatalogue(std::nullopt);
        return;
    }
    checked.skinsFolder = skinsFolder;
    checked.folderVersion = *after;
    checked.themes = entries_;
    KeepCheckedCatalogue(std::move(checked));
}

void ThemeCatalogue::Reload(bool force) {
    if (force)
        Scan(GetSkinsFolder());
    else
        FillWhenEmpty();
}

void ThemeCatalogue::FillWhenEmpty() {
    if (entries_.empty()) Scan(GetSkinsFolder(), KeptListing::whileUnchanged);
}

const ThemeCatalogue::Entries::value_type* ThemeCatalogue::EntryAt(int index) {
    FillWhenEmpty();
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) return nullptr;
    return &*std::next(entries_.begin(), index);
}

std::u16string ThemeCatalogue::FolderOf(std::u16string_view displayName) {
    FillWhenEmpty();
    if (entries_.empty()) return {};
    const auto found = entries_.find(displayName);
    const auto& entry = found != entries_.end() ? *found : *entries_.begin();
    return entry.second + platform::PathSeparator();
}

bool ThemeCatalogue::Contains(std::u16string_view displayName) {
    FillWhenEmpty();
    return entries_.find(displayName) != entries_.end();
}

std::size_t ThemeCatalogue::Count() {
    FillWhenEmpty();
    return entries_.size();
}

const std::u16string& ThemeCatalogue::NameAt(int index) {
    const auto* entry = EntryAt(index);
    return entry == nullptr ? kEmpty : entry->first;
}

const std::u16string& ThemeCatalogue::FolderAt(int index) {
    const auto* entry = EntryAt(index);
    return entry == nullptr ? kEmpty : entry->second;
}

std::u16string ThemeCatalogue::JoinedNames(std::u16string_view separator) {
    FillWhenEmpty();
    std::u16string joined;
    for (const auto& [name, folder] : entries_) {
        if (!joined.empty()) joined += separator;
        joined += name;
    }
    return joined;
}

}  // namespace veneerkit
