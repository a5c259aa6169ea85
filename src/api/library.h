// The process-wide state: built when the library is loaded, destroyed when it is unloaded.
#pragma once

#include <string>

#include "api/call_lock.h"
#include "api/context_registry.h"
#include "theme/theme_catalogue.h"

namespace veneerkit {

// Members are built in this order and destroyed in the reverse one: the registry, with every
// module still registered, goes before the shared catalogue.
struct Library {
    // Held by every export that reaches this state, so that calls from any number of threads take
    // effect one at a time, in some order. Built first, it is destroyed last.
    CallLock callLock;
    // The theme queries' own catalogue, rebuilt only when a host forces a reload.
    ThemeCatalogue sharedCatalogue;
    // The texts the theme queries returned, each kept until the next query of the same kind.
    std::u16string storedThemeName;
    std::u16string themeListResult;
    std::u16string themePathResult;
    ContextRegistry registry;
};

Library& TheLibrary();

}  // namespace veneerkit
