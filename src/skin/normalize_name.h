// Section names and keys are stored and looked up lower-cased, so that lookups ignore case.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "tables/folded_order.h"

namespace veneerkit {

std::u16string NormalizeName(std::u16string_view text);
// The same on a name the caller owns, without a copy.
void NormalizeInPlace(std::u16string& name);

// The normalised form of a name being looked up, held on the stack when the name is short.
class NormalizedName {
public:
    explicit NormalizedName(std::u16string_view text);
    NormalizedName(const NormalizedName&) = delete;
    NormalizedName& operator=(const NormalizedName&) = delete;

    std::u16string_view view() const { return view_; }
    // Its NameHash, found the first time it is asked for: a lookup that finds its section where
    // the last one did, and its key among a handful, never needs it.
    std::size_t hash() const;

private:
    static constexpr std::size_t kInlineUnits = 64;
    char16_t inline_[kInlineUnits];
    std::u16string long_;
    std::u16string_view view_;
    mutable std::optional<std::size_t> hash_;
};

}  // namespace veneerkit
