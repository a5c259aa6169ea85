// A module's skin file at 1 MB and 10 MB, loaded as a first load does and again unchanged, beside
// the floor any loader pays: the file's bytes read with open/read, one memchr pass for line ends
// and one pass that splits each line at "=", trims, folds ASCII case and hashes the key. The
// ratios end the report: first load / floor, unchanged reload / first load, and the most bytes a
// load holds at once for each byte of the file (PeakBytes, whose time is the ratio, not seconds).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "allocation_faults.h"
#include "generated_skin.h"
#include "ratio_reporter.h"
#include "skin/skin_context.h"
#include "skin/skin_loader.h"
#include "temp_folder.h"

namespace {

constexpr std::size_t kMegabyte = 1u << 20;
constexpr std::size_t kSizes[] = {1 * kMegabyte, 10 * kMegabyte};

std::string Name(const char* what, std::size_t size) {
    return std::string(what) + "/" + std::to_string(size / kMegabyte) + "MB";
}

// One skin file of real themes' shape, written once and dated well in the past.
class SkinFile {
public:
    explicit SkinFile(std::size_t size) : path_(folder_.path() / "skin.ini") {
        veneerkit::test::WriteFile(path_, veneerkit::bench::GenerateSkin(size).text);
        stamp_ = std::filesystem::last_write_time(path_) - std::chrono::hours(1);
        std::filesystem::last_write_time(path_, stamp_);
    }

    const std::filesystem::path& path() const { return path_; }
    std::size_t size() const { return std::filesystem::file_size(path_); }
    // A new timestamp, still in the past: the next load reads and parses the file afresh.
    void Touch() {
        stamp_ -= std::chrono::seconds(1);
        std::filesystem::last_write_time(path_, stamp_);
    }

private:
    veneerkit::test::TempFolder folder_;
    std::filesystem::path path_;
    std::filesystem::file_time_type stamp_;
};

bool IsBlank(char unit) {
    return unit == ' ' || unit == '\t' || unit == '\r';
}

std::size_t Floor(const std::string& path) {
    const int file = open(path.c_str(), O_RDONLY);
    struct stat status {};
    fstat(file, &status);
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    std::size_t filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = read(file, bytes.data() + filled, bytes.size() - filled);
        if (got <= 0) break;
        filled += static_cast<std::size_t>(got);
    }
    close(file);
    std::vector<const char*> lineEnds;
    const char* const end = bytes.data() + filled;
    for (const char* at = bytes.data(); at < end; ++at) {
        at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
        if (at == nullptr) break;
        lineEnds.push_back(at);
    }
    std::size_t hashes = 0;
    const char* lineStart = bytes.data();
    for (const char* lineEnd : lineEnds) {
        const char* equals = lineStart;
        while (equals < lineEnd && *equals != '=') ++equals;
        const char* keyBegin = lineStart;
        const char* keyEnd = equals;
        while (keyBegin < keyEnd && IsBlank(*keyBegin)) ++keyBegin;
        while (keyEnd > keyBegin && IsBlank(keyEnd[-1])) --keyEnd;
        const char* valueBegin = equals < lineEnd ? equals + 1 : lineEnd;
        const char* valueEnd = lineEnd;
        while (valueBegin < valueEnd && IsBlank(*valueBegin)) ++valueBegin;
        while (valueEnd > valueBegin && IsBlank(valueEnd[-1])) --valueEnd;
        std::size_t hash = 14695981039346656037ull;
        for (const char* at = keyBegin; at < keyEnd; ++at) {
            const char unit = *at >= 'A' && *at <= 'Z' ? static_cast<char>(*at + 32) : *at;
            hash = (hash ^ static_cast<unsigned char>(unit)) * 1099511628211ull;
        }
        hashes += hash ^ static_cast<std::size_t>(valueEnd - valueBegin);
        lineStart = lineEnd + 1;
    }
    return hashes;
}

void FloorOf(benchmark::State& state, std::size_t size) {
    const SkinFile file(size);
    for (auto _ : state) benchmark::DoNotOptimize(Floor(file.path().string()));
}

void FirstLoad(benchmark::State& state, std::size_t size) {
    SkinFile file(size);
    for (auto _ : state) {
        state.PauseTiming();
        file.Touch();
        state.ResumeTiming();
        veneerkit::SkinContext context;
        benchmark::DoNotOptimize(veneerkit::LoadModuleSkin(context, file.path().u16string()));
    }
}

void UnchangedReload(benchmark::State& state, std::size_t size) {
    const SkinFile file(size);
    veneerkit::SkinContext context;
    veneerkit::LoadModuleSkin(context, file.path().u16string());
    for (auto _ : state)
        benchmark::DoNotOptimize(veneerkit::LoadModuleSkin(context, file.path().u16string()));
}

// Reports as its time the peak of bytes live during a first load over the file's size, in
// seconds, so that the ratio against Unit (one second) is the figure.
void PeakBytes(benchmark::State& state, std::size_t size) {
    SkinFile file(size);
    for (auto _ : state) {
        file.Touch();
        veneerkit::SkinContext context;
        const std::size_t before = veneerkit::test::BytesLive();
        veneerkit::test::ResetPeakBytesLive();
        veneerkit::LoadModuleSkin(context, file.path().u16string());
        const double peak = static_cast<double>(veneerkit::test::PeakBytesLive() - before);
        state.SetIterationTime(peak / static_cast<double>(file.size()));
    }
}

void Unit(benchmark::State& state) {
    for (auto _ : state) state.SetIterationTime(1);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<veneerkit::bench::RatioPair> pairs;
    benchmark::RegisterBenchmark("Unit", Unit)->UseManualTime()->Iterations(1);
    for (const std::size_t size : kSizes) {
        benchmark::RegisterBenchmark(Name("Floor", size).c_str(), FloorOf, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("FirstLoad", size).c_str(), FirstLoad, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("UnchangedReload", size).c_str(), UnchangedReload, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("PeakBytes", size).c_str(), PeakBytes, size)
            ->UseManualTime()
            ->Iterations(3);
        pairs.push_back({Name("FirstLoad", size), Name("Floor", size)});
        pairs.push_back({Name("UnchangedReload", size), Name("FirstLoad", size)});
        pairs.push_back({Name("PeakBytes", size) + "/iterations:3/manual_time",
                         "Unit/iterations:1/manual_time"});
    }
    return veneerkit::bench::RunWithRatios(argc, argv, std::move(pairs));
}
