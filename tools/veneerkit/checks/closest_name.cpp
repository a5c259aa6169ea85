#include "checks/closest_name.h"

#include <algorithm>
#include <cstdint>

#include "skin/normalize_name.h"

namespace veneerkit::tool {

namespace {

constexpr std::size_t kLongestCompared = 64;

// Edits between a and b, a swap of neighbours counting one; longer names than any key are cut,
// so that a hostile name costs no more than a short one. Three rows are all the swap looks back.
std::size_t EditDistance(std::u16string_view a, std::u16string_view b) {
    std::size_t rows[3][kLongestCompared + 1];
    const auto row = [&](std::size_t i) { return rows[i % 3]; };
    for (std::size_t j = 0; j <= b.size(); ++j) row(0)[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t* d = row(i);
        const std::size_t* up = row(i - 1);
        const std::size_t* twoUp = row(i - 2 + 3);
        d[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
            d[j] = std::min({up[j] + 1, d[j - 1] + 1, up[j - 1] + change});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[j] = std::min(d[j], twoUp[j - 2] + 1);
        }
    }
    return row(a.size())[b.size()];
}

}  // namespace

std::optional<std::u16string> ClosestName(std::u16string_view name,
                                          const std::vector<std::u16string>& known) {
    std::size_t unlimited = SIZE_MAX;
    return ClosestName(name, known, unlimited);
}

std::optional<std::u16string> ClosestName(std::u16string_view name,
                                          const std::vector<std::u16string>& known,
                                          std::size_t& unitsLeft) {
    const std::u16string folded = NormalizeName(name.substr(0, kLongestCompared));
    const std::size_t allowed = folded.size() <= 4 ? 1 : folded.size() <= 8 ? 2 : 3;
    std::optional<std::u16string> closest;
    std::size_t best = allowed + 1;
    for (const std::u16string& candidate : known) {
        const std::u16string_view cut = std::u16string_view(candidate).substr(0, kLongestCompared);
        // A length that far off needs more edits than allowed anyway (and is not the name).
        const std::size_t apart =
            cut.size() > folded.size() ? cut.size() - folded.size() : folded.size() - cut.size();
        if (apart > allowed) continue;
        const NormalizedName other(cut);
        if (other.view() == folded) return std::nullopt;
        const std::size_t cost = std::max<std::size_t>(1, folded.size() * cut.size());
        if (cost > unitsLeft) {
            unitsLeft = 0;
            return std::nullopt;
        }
        unitsLeft -= cost;
        const std::size_t distance = EditDistance(folded, other.view());
        if (distance < best) {
            best = distance;
            closest = candidate;
        }
    }
    return closest;
}

}  // namespace veneerkit::tool
