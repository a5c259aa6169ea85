#include "color/color_query.h"

#include "color/color_text.h"
#include "skin/option_lookup.h"

namespace veneerkit {

std::int32_t LookupColor(SkinContext& context, std::u16string_view section, std::u16string_view key,
                         std::int32_t defaultColor, int useCommon) {
    const std::u16string& text =
        LookupOption(context, section, key, kMissingValueMarker, useCommon);
    return text == kMissingValueMarker ? defaultColor : TextToColor(text);
}

}  // namespace veneerkit
