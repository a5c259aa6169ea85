// "Did you mean": the known name a mistyped one most likely stands for.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veneerkit::tool {

// The known name fewest edits away (a unit added, dropped, changed, or two swapped), ASCII case
// aside, when it is near enough to be a typo: one edit for names up to 4 units, two up to 8,
// three beyond. Nothing when none is, or when the name is known as it is.
std::optional<std::u16string> ClosestName(std::u16string_view name,
                                          const std::vector<std::u16string>& known);

// The same, paid for from a budget of compared units (one name's length times another's), so
// that many unknown names against many known ones stay bounded: nothing once it is spent.
std::optional<std::u16string> ClosestName(std::u16string_view name,
                                          const std::vector<std::u16string>& known,
                                          std::size_t& unitsLeft);

}  // namespace veneerkit::tool
