#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace orvexa {

struct StoredValue {
    std::u16string name;  // as first set; the map key is its folded form
    uint32_t type = 0;
    std::string bytes;
};

struct StoredKey {
    std::u16string name;  // as first created; the map key is its folded form
    std::map<std::u16string, StoredValue> values;
    std::map<std::u16string, std::unique_ptr<StoredKey>> subkeys;
};

// The whole store: one key tree per predefined root.
struct StoreTree {
    std::map<uint32_t, StoredKey> roots;

    // The root's key, made empty in memory when the store has none.
    StoredKey& Root(uint32_t root) { return roots[root]; }
};

// The key below `from` at the folded path; null when a key on the way is missing.
StoredKey* FindSubkey(StoredKey& from, const std::vector<std::u16string>& foldedPath);

// The key below `from` at the path, made with the names as given where missing; `created` tells
// whether any key was made.
StoredKey& CreateSubkeys(StoredKey& from, const std::vector<std::u16string>& names, bool& created);

}  // namespace orvexa
