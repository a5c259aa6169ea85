// A module's skin load on hostile shapes at 1, 10 and 100 MB: the time must grow with the file's
// size and no faster. Each shape's ratios of 10x the size to the time come last.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "hostile_skin_shapes.h"
#include "ratio_reporter.h"
#include "skin/skin_context.h"
#include "skin/skin_loader.h"
#include "temp_folder.h"

namespace {

using veneerkit::test::HostileSkinShape;

constexpr std::size_t kMegabyte = 1u << 20;
constexpr std::size_t kSizes[] = {1 * kMegabyte, 10 * kMegabyte, 100 * kMegabyte};

std::string Name(const HostileSkinShape& shape, std::size_t size) {
    return std::string("Load/") + shape.name + "/" + std::to_string(size / kMegabyte) + "MB";
}

void LoadShape(benchmark::State& state, const HostileSkinShape& shape, std::size_t size) {
    veneerkit::test::TempFolder folder;
    const std::filesystem::path path = folder.path() / "skin.ini";
    veneerkit::test::WriteFile(path, shape.text(size));
    auto stamp = std::filesystem::last_write_time(path) - std::chrono::hours(1);
    for (auto _ : state) {
        // A new timestamp each time, well in the past: the load reads and parses the file, as a
        // first load does, instead of taking the parse it kept.
        state.PauseTiming();
        stamp -= std::chrono::seconds(1);
        std::filesystem::last_write_time(path, stamp);
        state.ResumeTiming();
        veneerkit::SkinContext context;
        benchmark::DoNotOptimize(veneerkit::LoadModuleSkin(context, path.u16string()));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<veneerkit::bench::RatioPair> pairs;
    for (const HostileSkinShape& shape : veneerkit::test::HostileSkinShapes()) {
        for (const std::size_t size : kSizes) {
            benchmark::RegisterBenchmark(Name(shape, size).c_str(), LoadShape, shape, size)
                ->Unit(benchmark::kMillisecond);
        }
        pairs.push_back({Name(shape, kSizes[1]), Name(shape, kSizes[0])});
        pairs.push_back({Name(shape, kSizes[2]), Name(shape, kSizes[1])});
    }
    return veneerkit::bench::RunWithRatios(argc, argv, std::move(pairs));
}
