/*
 * Looks modules up in an ordered map, with the entry found last as a shortcut that both lookups
 * try first. The shortcut points into the map; adding modules leaves it valid, as map nodes do not
 * move, but removal must clear it before erasing. Lookups may overlap one another, but not a call
 * that adds or removes.
 */
#include "api/context_registry.h"

namespace veneerkit {

RegisteredModule* ContextRegistry::Find(std::u16string_view moduleName) const {
    if (moduleName.empty() || modules_.empty()) return nullptr;
    if (const Modules::value_type* last = last_.load(std::memory_order_relaxed);
        last != nullptr && last->first == moduleName)
        return last->second.get();
    const auto found = modules_.find(moduleName);
    if (found == modules_.end()) return nullptr;
    last_.store(&*found, std::memory_order_relaxed);
    return found->second.get();
}

RegisteredModule* ContextRegistry::Find(const char16_t* moduleName) const {
    if (moduleName == nullptr) return nullptr;
    if (const Modules::value_type* last = last_.load(std::memory_order_relaxed); last != nullptr) {
        // Stored names hold no NUL, so a match ends where the argument does.
        const std::u16string& name = last->first;
        // A shorter argument stops the loop at its NUL: "ab" against a stored "abc" ends at 2, so
        // nothing past the NUL is read.
        std::size_t i = 0;
        while (i < name.size() && moduleName[i] == name[i]) ++i;
        if (i == name.size() && moduleName[i] == u'\0') return last->second.get();
    }
    return Find(std::u16string_view(moduleName));
}

void ContextRegistry::Add(std::u16string_view moduleName,
                          std::unique_ptr<RegisteredModule> module) {
    modules_.emplace(std::u16string(moduleName), std::move(module));
}

bool ContextRegistry::Remove(std::u16string_view moduleName) {
    if (moduleName.empty()) return false;
    const auto found = modules_.find(moduleName);
    if (found == modules_.end()) return false;
    last_.store(nullptr, std::memory_order_relaxed);
    modules_.erase(found);
    return true;
}

}  // namespace veneerkit
