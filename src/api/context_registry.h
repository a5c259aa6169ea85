#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "api/registered_module.h"

namespace veneerkit {

// The registered modules, keyed by their names exactly as the host passed them (case matters).
class ContextRegistry {
public:
    // The module of moduleName, or null for an empty or unregistered name.
    RegisteredModule* Find(std::u16string_view moduleName) const;
    // The same for a NUL-terminated name (null counts as empty), which the module asked for last
    // matches in one pass over its units.
    RegisteredModule* Find(const char16_t* moduleName) const;
    // Files module under moduleName, which must not be registered yet.
    void Add(std::u16string_view moduleName, std::unique_ptr<RegisteredModule> module);
    // Destroys the module of moduleName; false when there was none.
    bool Remove(std::u16string_view moduleName);

private:
    using Modules = std::map<std::u16string, std::unique_ptr<RegisteredModule>, std::less<>>;

    Modules modules_;
    // The module asked for last: a host asks for one module's options many times in a row. Read
    // and set by queries that may run side by side; cleared by Remove.
    mutable std::atomic<const Modules::value_type*> last_{nullptr};
};

}  // namespace veneerkit
