// The process-wide state: built when the library is loaded, destroyed when it is unloaded.
#pragma once

#include "api/context_registry.h"
#include "skin/skin_context.h"

namespace veneerkit {

// Members are built in this order and destroyed in the reverse one: the registry, with every
// context still registered, goes before sharedContext.
struct Library {
    SkinContext sharedContext;
    ContextRegistry registry;
};

Library& TheLibrary();

}  // namespace veneerkit
