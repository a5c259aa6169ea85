#include "checks/closest_name.h"

#include <algorithm>

#include "skin/normalize_name.h"

namespace veneerkit::tool {

namespace {

// Edits between a and b, a swap of neighbours counting one; longer names than any key are cut,
// so that a hostile name costs no more than a short one.
std::size_t EditDistance(const std::u16string& a, const std::u16string& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

constexpr std::size_t kLongestCompared = 64;

}  // namespace

std::optional<std::u16string> ClosestName(std::u16string_view name,
                                          const std::vector<std::u16string>& known) {
    const std::u16string folded = NormalizeName(name.substr(0, kLongestCompared));
    const std::size_t allowed = folded.size() <= 4 ? 1 : folded.size() <= 8 ? 2 : 3;
    std::optional<std::u16string> closest;
    std::size_t best = allowed + 1;
    for (const std::u16string& candidate : known) {
        const std::u16string other =
            NormalizeName(std::u16string_view(candidate).substr(0, kLongestCompared));
        if (other == folded) return std::nullopt;
        // A length that far off needs more edits than allowed anyway.
        const std::size_t apart = other.size() > folded.size() ? other.size() - folded.size()
                                                               : folded.size() - other.size();
        if (apart > allowed) continue;
        const std::size_t distance = EditDistance(folded, other);
        if (distance < best) {
            best = distance;
            closest = candidate;
        }
    }
    return closest;
}

}  // namespace veneerkit::tool
