#include "skin/theme_relative_path.h"

namespace veneerkit {

namespace {

bool IsSeparator(char16_t unit) {
    return unit == u'\\' || unit == u'/';
}

// Windows drops trailing dots and spaces of a path segment, so ".. " and "..." climb as ".." does.
bool ClimbsUp(std::u16string_view segment) {
    const auto end = segment.find_last_not_of(u' ');
    if (end == std::u16string_view::npos) return false;
    segment = segment.substr(0, end + 1);
    return segment.size() >= 2 && segment.find_first_not_of(u'.') == std::u16string_view::npos;
}

// Walks the segments of path from depth; false as soon as one climbs above depth 0.
bool WalkSegments(std::u16string_view path, int& depth) {
    while (!path.empty()) {
        std::size_t end = 0;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::u16string_view segment = path.substr(0, end);
        path.remove_prefix(end < path.size() ? end + 1 : end);
        if (segment.empty() || segment == u".") continue;
        if (ClimbsUp(segment)) {
            if (--depth < 0) return false;
        } else {
            ++depth;
        }
    }
    return true;
}

}  // namespace

bool StaysInsideTheme(std::u16string_view subFolder, std::u16string_view value) {
    if (value.empty() || IsSeparator(value.front())) return false;
    if (value.size() >= 2 && value[1] == u':') return false;
    int depth = 0;
    return WalkSegments(subFolder, depth) && WalkSegments(value, depth);
}

}  // namespace veneerkit
