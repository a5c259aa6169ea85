/*
 * Lower-cases names one unit at a time, which keeps their length, and lets a lookup hold a name of
 * up to 64 units without allocating.
 */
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
    // A loop of its own, which is vectorised.
    for (std::size_t i = 0; i < text.size(); ++i) into[i] = LowerUnit(text[i]);
    // The view points into this object's own storage, so a copied view_ would still refer to the
    // source object.
    view_ = std::u16string_view(into, text.size());
}

std::size_t NormalizedName::hash() const {
    if (!hash_) hash_ = NameHash(view_);
    return *hash_;
}

}  // namespace veneerkit
