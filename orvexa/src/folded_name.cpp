/*
 * Lower-cases A to Z unit by unit; other units and the length stay unchanged.
 */
#include "folded_name.h"

namespace orvexa {

std::u16string FoldedName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& unit : folded) {
        if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    }
    return folded;
}

}  // namespace orvexa
