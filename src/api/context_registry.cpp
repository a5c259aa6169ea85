#include "api/context_registry.h"

namespace veneerkit {

RegisteredModule* ContextRegistry::Find(std::u16string_view moduleName) const {
    if (moduleName.empty() || modules_.empty()) return nullptr;
    const auto found = modules_.find(moduleName);
    return found == modules_.end() ? nullptr : found->second.get();
}

void ContextRegistry::Add(std::u16string_view moduleName,
                          std::unique_ptr<RegisteredModule> module) {
    modules_.emplace(std::u16string(moduleName), std::move(module));
}

bool ContextRegistry::Remove(std::u16string_view moduleName) {
    if (moduleName.empty()) return false;
    const auto found = modules_.find(moduleName);
    if (found == modules_.end()) return false;
    modules_.erase(found);
    return true;
}

}  // namespace veneerkit
