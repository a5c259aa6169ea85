/*
 * Walks a key tree one map lookup per name, either giving up at the first gap or filling it; an
 * empty path yields the starting key.
 */
#include "store_tree.h"

#include "folded_name.h"

namespace orvexa {

StoredKey* FindSubkey(StoredKey& from, const std::vector<std::u16string>& foldedPath) {
    StoredKey* key = &from;
    for (const auto& name : foldedPath) {
        const auto found = key->subkeys.find(name);
        if (found == key->subkeys.end()) return nullptr;
        key = found->second.get();
    }
    return key;
}

StoredKey& CreateSubkeys(StoredKey& from, const std::vector<std::u16string>& names, bool& created) {
    created = false;
    StoredKey* key = &from;
    for (const auto& name : names) {
        // A missing name gets a null slot here, which marks it as new; an existing key keeps its
        // first spelling.
        auto& slot = key->subkeys[FoldedName(name)];
        if (!slot) {
            slot = std::make_unique<StoredKey>();
            slot->name = name;
            created = true;
        }
        key = slot.get();
    }
    return *key;
}

}  // namespace orvexa
