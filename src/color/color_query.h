#pragma once

#include <cstdint>
#include <string_view>

#include "skin/option_lookup.h"
#include "skin/skin_context.h"

namespace veneerkit {

// The colour value of the module's option; defaultColor when it has none.
OptionAnswer<std::int32_t> LookupColor(const SkinContext& context, std::u16string_view section,
                                       std::u16string_view key, std::int32_t defaultColor,
                                       bool useCommon);

}  // namespace veneerkit
