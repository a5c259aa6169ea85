#include "theme/theme_catalogue.h"

#include <iterator>

#include "ini/ini_reader.h"
#include "platform/platform.h"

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
    const auto names = ListSkinsFolder(skinsFolder, kept);
    if (!names) return;
    const char16_t separator = platform::PathSeparator();
    const std::u16string markerTail =
        std::u16string(1, separator) + u"common" + separator + u"skin.ini";
    IniReader reader;
    // Filled aside, so that a scan that runs out of memory leaves the catalogue empty, to be
    // scanned again, rather than short of themes for good.
    Entries themes;
    // The search's first entry is the folder's own "."; the rest, ".." included, are examined.
    for (auto name = std::next(names->begin(), names->empty() ? 0 : 1); name != names->end();
         ++name) {
        // A listed name is one path component. Where the OS allows a "\" in it (POSIX), it would
        // be split again on the way back to the OS, and "..\outside" would leave the folder.
        if (name->find_first_of(u"\\/") != std::u16string::npos) continue;
        std::u16string candidate = skinsFolder + *name;
        // A file, or a folder without the marker file, reads no name: one read tells all.
        const std::u16string marker = candidate + markerTail;
        const std::u16string& displayName = reader.ReadValue(u"Description", u"Skin", marker);
        if (displayName.empty()) continue;
        themes.insert_or_assign(displayName, std::move(candidate));
    }
    entries_.swap(themes);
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
