#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "skin/skin_context.h"

namespace veneerkit {

// The registered modules, keyed by their names exactly as the host passed them (case matters).
class ContextRegistry {
public:
    // The context of moduleName, or null for an empty or unregistered name.
    SkinContext* Find(std::u16string_view moduleName) const;
    // Files context under moduleName, which must not be registered yet.
    void Add(std::u16string_view moduleName, std::unique_ptr<SkinContext> context);
    // Destroys the context of moduleName; false when there was none.
    bool Remove(std::u16string_view moduleName);

private:
    std::map<std::u16string, std::unique_ptr<SkinContext>, std::less<>> contexts_;
};

}  // namespace veneerkit
