// Median timing for the benchmarks that run without Google Benchmark: the Windows build under
// Wine, and whole sequences such as a host start that are timed once per run.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace veneerkit::bench {

// Runs body at least five times and until two seconds have gone, calling afterEach (untimed)
// after every run; the median run in milliseconds.
template <typename Body, typename AfterEach>
double MedianMilliseconds(Body body, AfterEach afterEach) {
    using Clock = std::chrono::steady_clock;
    constexpr std::size_t kMinimumRuns = 5;
    constexpr std::size_t kMaximumRuns = 1001;
    std::vector<double> times;
    const auto started = Clock::now();
    while (times.size() < kMinimumRuns ||
           (Clock::now() - started < std::chrono::seconds(2) && times.size() < kMaximumRuns)) {
        const auto start = Clock::now();
        body();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        afterEach();
    }
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return *middle;
}

template <typename Body>
double MedianMilliseconds(Body body) {
    return MedianMilliseconds(body, [] {});
}

}  // namespace veneerkit::bench
