// The median and the range of timings taken in rounds, for benchmarks that time their bodies in
// turn themselves (the Windows build has no Google Benchmark).
#pragma once

#include <algorithm>
#include <vector>

namespace veneerkit::bench {

struct RoundSpread {
    double median = 0;
    double least = 0;
    double most = 0;
};

inline RoundSpread SpreadOf(std::vector<double> rounds) {
    if (rounds.empty()) return {};
    std::sort(rounds.begin(), rounds.end());
    return {rounds[rounds.size() / 2], rounds.front(), rounds.back()};
}

}  // namespace veneerkit::bench
