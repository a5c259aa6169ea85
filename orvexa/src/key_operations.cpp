#include "key_operations.h"

#include <cstring>
#include <optional>
#include <utility>

#include "access_rights.h"
#include "error_codes.h"
#include "folded_name.h"
#include "key_handles.h"
#include "key_path.h"
#include "store_file.h"
#include "store_format.h"

namespace orvexa {

namespace {

constexpr uint32_t kCreatedNewKey = 1;
constexpr uint32_t kOpenedExistingKey = 2;

// The key that an opened handle names, or null when the store no longer holds it (a damaged store
// file read as empty).
StoredKey* Locate(StoreTree& tree, const OpenedKey& key) {
    return FindSubkey(tree.Root(key.root), key.foldedPath);
}

// A subkey path below an opened key, as given and folded.
struct SubkeyPath {
    std::vector<std::u16string> names;
    std::vector<std::u16string> foldedNames;
};

// None when a name or the depth below the root is beyond the limits.
std::optional<SubkeyPath> ParseSubkeyPath(const OpenedKey& base, std::u16string_view subKey) {
    SubkeyPath path{SplitKeyPath(subKey), {}};
    if (!KeyNamesFit(path.names) || base.foldedPath.size() + path.names.size() > kMaxKeyDepth)
        return std::nullopt;
    for (const auto& name : path.names) path.foldedNames.push_back(FoldedName(name));
    return path;
}

OpenedKey KeyBelow(const OpenedKey& base, const SubkeyPath& path, uint32_t access) {
    OpenedKey key{base.root, base.foldedPath, RequestedKeyRights(access)};
    key.foldedPath.insert(key.foldedPath.end(), path.foldedNames.begin(), path.foldedNames.end());
    return key;
}

}  // namespace

int32_t CloseKey(uintptr_t key) {
    if (KeyHandles::Process().Remove(key)) return kSuccess;
    return KeyHandles::Process().Resolve(key) ? kSuccess : kInvalidHandle;
}

int32_t QueryValue(uintptr_t key, std::u16string_view valueName, uint32_t* type, uint8_t* data,
                   uint32_t* byteCount) {
    const auto opened = KeyHandles::Process().Resolve(key);
    if (!opened) return kInvalidHandle;
    if (!(opened->rights & kKeyQueryValue)) return kAccessDenied;

    StoreTree tree;
    if (const int32_t error = ReadStore(tree)) return error;
    StoredKey* stored = Locate(tree, *opened);
    if (stored == nullptr) return kKeyDeleted;
    const auto found = stored->values.find(FoldedName(valueName));
    if (found == stored->values.end()) return kFileNotFound;

    const StoredValue& value = found->second;
    const auto size = static_cast<uint32_t>(value.bytes.size());
    if (type != nullptr) *type = value.type;
    if (byteCount == nullptr) return kSuccess;
    if (data != nullptr) {
        if (*byteCount < size) {
            *byteCount = size;
            return kMoreData;
        }
        // A value is bytes, not a string: no NUL is added.
        // NOLINTNEXTLINE(bugprone-not-null-terminated-result)
        if (size > 0) std::memcpy(data, value.bytes.data(), size);
    }
    *byteCount = size;
    return kSuccess;
}

int32_t SetValue(uintptr_t key, std::u16string_view valueName, uint32_t type, const uint8_t* data,
                 uint32_t byteCount) {
    const auto opened = KeyHandles::Process().Resolve(key);
    if (!opened) return kInvalidHandle;
    if (!(opened->rights & kKeySetValue)) return kAccessDenied;
    if (valueName.size() > kMaxValueNameLength) return kInvalidParameter;
    // No store file could hold it; refused before the bytes are copied.
    if (byteCount > kMaxStoreFileBytes) return kFileTooLarge;

    StoredValue value;
    value.name = std::u16string(valueName);
    value.type = type;
    if (byteCount > 0) value.bytes.assign(reinterpret_cast<const char*>(data), byteCount);
    return UpdateStore([&](StoreTree& tree, bool& changed) {
        StoredKey* stored = Locate(tree, *opened);
        if (stored == nullptr) return kKeyDeleted;
        auto [slot, added] = stored->values.try_emplace(FoldedName(valueName));
        // A value keeps the spelling of its name from when it was first set, as keys do.
        if (!added) value.name = slot->second.name;
        slot->second = std::move(value);
        changed = true;
        return kSuccess;
    });
}

int32_t OpenKey(uintptr_t base, std::u16string_view subKey, uint32_t access, uintptr_t& result) {
    const auto opened = KeyHandles::Process().Resolve(base);
    if (!opened) return kInvalidHandle;
    const auto path = ParseSubkeyPath(*opened, subKey);
    if (!path) return kInvalidParameter;

    StoreTree tree;
    if (const int32_t error = ReadStore(tree)) return error;
    StoredKey* from = Locate(tree, *opened);
    if (from == nullptr) return kKeyDeleted;
    if (FindSubkey(*from, path->foldedNames) == nullptr) return kFileNotFound;
    result = KeyHandles::Process().Add(KeyBelow(*opened, *path, access));
    return kSuccess;
}

int32_t CreateKey(uintptr_t base, std::u16string_view subKey, uint32_t access, uintptr_t& result,
                  uint32_t* disposition) {
    const auto opened = KeyHandles::Process().Resolve(base);
    if (!opened) return kInvalidHandle;
    const auto path = ParseSubkeyPath(*opened, subKey);
    if (!path) return kInvalidParameter;

    // The handle comes first: once the new key is written, running out of memory must not fail
    // the call. A create that fails drops the handle again.
    KeyHandles& handles = KeyHandles::Process();
    const uintptr_t handle = handles.Add(KeyBelow(*opened, *path, access));
    bool created = false;
    int32_t error = kSuccess;
    try {
        error = UpdateStore([&](StoreTree& tree, bool& changed) {
            StoredKey* from = Locate(tree, *opened);
            if (from == nullptr) return kKeyDeleted;
            CreateSubkeys(*from, path->names, created);
            changed = created;
            return kSuccess;
        });
    } catch (...) {
        handles.Remove(handle);
        throw;
    }
    if (error != kSuccess) {
        handles.Remove(handle);
        return error;
    }
    result = handle;
    if (disposition != nullptr) *disposition = created ? kCreatedNewKey : kOpenedExistingKey;
    return kSuccess;
}

}  // namespace orvexa
