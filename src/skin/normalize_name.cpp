#include "skin/normalize_name.h"

#include <algorithm>

#include "tables/name_index.h"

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
    char16_t* into = inline_;
    if (text.size() > kInlineUnits) {
        long_.resize(text.size());
        into = long_.data();
    }
    hash_ = LowerAndHash(text, into);
    view_ = std::u16string_view(into, text.size());
}

}  // namespace veneerkit
