// A registered module: its skins, and the texts its queries returned, each kept until the module's
// next query of the same kind, so that the host may read it until then.
#pragma once

#include <string>

#include "skin/option_lookup.h"
#include "skin/skin_context.h"

namespace veneerkit {

struct RegisteredModule {
    SkinContext skins;
    SectionMemo lastSections;
    // Of the option query; the integer, colour and rectangle queries refill it with the option
    // text they read.
    std::u16string optionResult;
    std::u16string sectionKeysResult;
    std::u16string fileResult;
};

}  // namespace veneerkit
