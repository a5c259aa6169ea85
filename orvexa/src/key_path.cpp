/*
 * Cuts a backslash-separated registry path into key names and checks their lengths in a separate
 * step.
 */
#include "key_path.h"

namespace orvexa {

std::vector<std::u16string> SplitKeyPath(std::u16string_view path) {
    std::vector<std::u16string> names;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find(u'\\', start);
        // The last name has no separator after it, so it ends with the path.
        if (end == std::u16string_view::npos) end = path.size();
        if (end > start) names.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

bool KeyNamesFit(const std::vector<std::u16string>& names) {
    for (const auto& name : names) {
        if (name.size() > kMaxKeyNameLength) return false;
    }
    return true;
}

}  // namespace orvexa
