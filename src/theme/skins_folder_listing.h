// The entries of the skins folder, listed once while the folder stays as it was: every context
// fills its own catalogue, and a host start would otherwise search the same folder once per module.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace veneerkit {

// The entry names of platform::ListFolder(folder), the same as a search now would give: searched
// again whenever the folder's own version shows a change since (an entry made, removed or
// renamed), or when that version could not be sure of one. Null when the search cannot start.
std::shared_ptr<const std::vector<std::u16string>> ListSkinsFolder(const std::u16string& folder);

}  // namespace veneerkit
