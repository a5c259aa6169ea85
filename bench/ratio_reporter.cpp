/*
 * Gathers each benchmark's time while the console report is printed, then divides chosen pairs at
 * the end. ReportRuns fills a map keyed by benchmark name and Finalize reads it, so the pairs must
 * use the names exactly as reported.
 */
#include "ratio_reporter.h"

#include <cstdio>

namespace veneerkit::bench {

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // Aggregate rows such as a mean are not single timings, and zero iterations would make the
        // division below meaningless.
        if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations == 0)
            continue;
        // 2 s over 4 iterations is stored as 0.5; when a benchmark is repeated, the last run
        // replaces the earlier ones.
        secondsPerIteration_[run.benchmark_name()] =
            run.real_accumulated_time / static_cast<double>(run.iterations);
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    bool headed = false;
    for (const RatioPair& pair : pairs_) {
        const auto measured = secondsPerIteration_.find(pair.measured);
        const auto peer = secondsPerIteration_.find(pair.peer);
        if (measured == secondsPerIteration_.end() || peer == secondsPerIteration_.end()) continue;
        if (!headed) std::printf("\nratios (real time, this run):\n");
        headed = true;
        // Small ratios, such as an unchanged reload's, keep three digits that count.
        const double ratio = measured->second / peer->second;
        std::printf(ratio < 0.1 ? "  %-40s / %-36s %8.2gx\n" : "  %-40s / %-36s %8.2fx\n",
                    pair.measured.c_str(), pair.peer.c_str(), ratio);
    }
    std::fflush(stdout);
}

int RunWithRatios(int argc, char** argv, std::vector<RatioPair> pairs) {
    // Initialize takes the flags it knows out of argv, so whatever is left is unknown and ends the
    // run with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace veneerkit::bench
