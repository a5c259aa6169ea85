// Normalization Form C: the one spelling of text that has several canonically equivalent ones
// ("é" as U+00E9, or "e" and U+0301), so that names that look alike compare alike.
#pragma once

#include <string>
#include <string_view>

namespace veneerkit::tool {

// The text in NFC: canonical decomposition, canonical ordering, canonical composition. A lone
// surrogate is kept as it is. Time and memory are linear in the text's length.
std::u16string ToNfc(std::u16string_view text);

}  // namespace veneerkit::tool
