#pragma once

#include <string>
#include <string_view>

namespace orvexa {

// The name with ASCII letters lower-cased: the form under which key and value names are matched.
std::u16string FoldedName(std::u16string_view name);

}  // namespace orvexa
