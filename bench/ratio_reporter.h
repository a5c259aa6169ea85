// The console report, followed by the ratios of chosen pairs of benchmarks timed in the same run:
// the figure that says how the library stands against its peer.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace veneerkit::bench {

struct RatioPair {
    std::string measured;  // benchmark names as reported, e.g. "InihParse/1048576"
    std::string peer;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<RatioPair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints "measured / peer: ratio" for each pair whose two benchmarks both ran.
    void Finalize() override;

private:
    std::vector<RatioPair> pairs_;
    std::map<std::string, double> secondsPerIteration_;
};

// Runs the registered benchmarks with a RatioReporter for pairs; main's whole body.
int RunWithRatios(int argc, char** argv, std::vector<RatioPair> pairs);

}  // namespace veneerkit::bench
