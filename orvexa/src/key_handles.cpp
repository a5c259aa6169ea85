/*
 * Maps handle values to opened keys under one mutex. Resolve returns a copy, so a call can go on
 * using its key while another thread closes the handle.
 */
#include "key_handles.h"

#include "access_rights.h"
#include "predefined_root.h"

namespace orvexa {

KeyHandles& KeyHandles::Process() {
    static KeyHandles handles;
    return handles;
}

uintptr_t KeyHandles::Add(OpenedKey key) {
    std::lock_guard<std::mutex> guard(mutex_);
    const uintptr_t handle = next_;
    open_.emplace(handle, std::move(key));
    next_ += 4;
    return handle;
}

std::optional<OpenedKey> KeyHandles::Resolve(uintptr_t handle) const {
    // Roots are never in the table: they resolve without the lock, with an empty path and all
    // rights.
    if (const auto root = PredefinedRoot(handle)) return OpenedKey{*root, {}, kKeyAllAccess};
    std::lock_guard<std::mutex> guard(mutex_);
    const auto found = open_.find(handle);
    if (found == open_.end()) return std::nullopt;
    return found->second;
}

bool KeyHandles::Remove(uintptr_t handle) {
    std::lock_guard<std::mutex> guard(mutex_);
    return open_.erase(handle) == 1;
}

}  // namespace orvexa
