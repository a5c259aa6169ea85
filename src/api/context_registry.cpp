#include "api/context_registry.h"

namespace veneerkit {

SkinContext* ContextRegistry::Find(std::u16string_view moduleName) const {
    if (moduleName.empty() || contexts_.empty()) return nullptr;
    const auto found = contexts_.find(moduleName);
    return found == contexts_.end() ? nullptr : found->second.get();
}

void ContextRegistry::Add(std::u16string_view moduleName, std::unique_ptr<SkinContext> context) {
    contexts_.emplace(std::u16string(moduleName), std::move(context));
}

bool ContextRegistry::Remove(std::u16string_view moduleName) {
    if (moduleName.empty()) return false;
    const auto found = contexts_.find(moduleName);
    if (found == contexts_.end()) return false;
    contexts_.erase(found);
    return true;
}

}  // namespace veneerkit
