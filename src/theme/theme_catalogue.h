// The installed themes: sub-folders of the skins folder whose common skin.ini gives a display name.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "theme/skins_folder_listing.h"

namespace veneerkit {

// Folder of the host executable, up to and including its last separator; empty when unknown.
std::u16string GetHostExeFolder();
// The skins folder, ending in a separator: "skins" beside the host executable, unless a host
// tool chose another with SetSkinsFolder.
std::u16string GetSkinsFolder();
// Makes every later scan use folder (a separator is added when it lacks one); empty restores
// the default.
void SetSkinsFolder(std::u16string folder);

// Display names to theme folders (no trailing separator), in the ordinal order of the names. Every
// reading operation scans the skins folder first while the catalogue is empty; one that holds a
// theme changes only by Scan or a forced Reload.
class ThemeCatalogue {
public:
    using Entries = std::map<std::u16string, std::u16string, std::less<>>;

    // Rebuilds the catalogue from the sub-folders of skinsFolder, as a search lists them now.
    void Scan(const std::u16string& skinsFolder);
    // Scans the skins folder when forced, else only while the catalogue is empty (from a listing
    // kept while the folder is unchanged).
    void Reload(bool force);

    // The named theme's folder with a trailing separator; the first theme's for an unknown name;
    // empty when none is installed.
    std::u16string FolderOf(std::u16string_view displayName);
    bool Contains(std::u16string_view displayName);
    std::size_t Count();
    // The texts stored in the entry at index, valid until the next scan; empty out of range.
    const std::u16string& NameAt(int index);
    const std::u16string& FolderAt(int index);
    // Every display name, separator between each two.
    std::u16string JoinedNames(std::u16string_view separator);

    // The entries as they stand, without a scan.
    const Entries& entries() const { return entries_; }

private:
    void Scan(const std::u16string& skinsFolder, KeptListing kept);
    void FillWhenEmpty();
    const Entries::value_type* EntryAt(int index);

    Entries entries_;
};

}  // namespace veneerkit
