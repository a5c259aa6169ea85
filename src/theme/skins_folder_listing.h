// The entries of the skins folder, listed once while the folder stays as it was: every context
// fills its own catalogue, and a host start would otherwise search the same folder once per module.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace veneerkit {

enum class KeptListing {
    // Answered from the listing kept, unless the folder's version shows a change since.
    whileUnchanged,
    // Searched now whatever the version says, for a version that misses a change: one made
    // within a tick of the last, or on a file system whose times can all be set back.
    never,
};

// The entry names of platform::ListFolder(folder), the same as a search now would give: searched
// again whenever the folder's own version shows a change since (an entry made, removed or
// renamed), when that version could not be sure of one, or when kept is never. Null when the
// search cannot start.
std::shared_ptr<const std::vector<std::u16string>> ListSkinsFolder(const std::u16string& folder,
                                                                   KeptListing kept);

}  // namespace veneerkit
