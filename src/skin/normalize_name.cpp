#include "skin/normalize_name.h"

#include <algorithm>

namespace veneerkit {

std::u16string NormalizeName(std::u16string_view text) {
    std::u16string name(text);
    NormalizeInPlace(name);
    return name;
}

void NormalizeInPlace(std::u16string& name) {
    std::transform(name.begin(), name.end(), name.begin(), LowerUnit);
}

NormalizedName::NormalizedName(std::u16string_view text) {
    if (text.size() <= kInlineUnits) {
        std::transform(text.begin(), text.end(), inline_, LowerUnit);
        view_ = std::u16string_view(inline_, text.size());
    } else {
        long_ = NormalizeName(text);
        view_ = long_;
    }
}

}  // namespace veneerkit
