// The themes one scan of the skins folder found, shared by every context's scan while nothing
// they were read from has changed: a host start would otherwise read each theme's marker file once
// per module.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/regular_file.h"

namespace veneerkit {

using ThemeEntries = std::map<std::u16string, std::u16string, std::less<>>;

struct CheckedCatalogue {
    std::u16string skinsFolder;
    platform::FileVersion folderVersion;
    // Each marker file the scan read, with its version as it was read (nothing when none was
    // there).
    std::vector<std::pair<std::u16string, std::optional<platform::FileVersion>>> markers;
    ThemeEntries themes;
};

// The themes of the catalogue kept for skinsFolder, when the folder and every marker file still
// have the versions it was found with: one attribute read each, no file opened.
std::optional<ThemeEntries> FindCheckedCatalogue(const std::u16string& skinsFolder);

// Keeps catalogue for the next scans; forgets whatever was kept when it is not whole (nothing).
void KeepCheckedCatalogue(std::optional<CheckedCatalogue> catalogue);

}  // namespace veneerkit
