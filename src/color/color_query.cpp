/*
 * Looks an option up with a marker as its default, which tells a missing option from one to
 * convert.
 */
#include "color/color_query.h"

#include "color/color_text.h"

namespace veneerkit {

OptionAnswer<std::int32_t> LookupColor(const SkinContext& context, std::u16string_view section,
                                       std::u16string_view key, std::int32_t defaultColor,
                                       bool useCommon) {
    const std::u16string_view text =
        LookupOption(context, section, key, kMissingValueMarker, useCommon);
    // An option whose own text equals the marker counts as missing too.
    return {text == kMissingValueMarker ? defaultColor : TextToColor(text), text};
}

}  // namespace veneerkit
