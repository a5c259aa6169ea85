// A module's skin file at 1 MB and 10 MB, loaded as a first load does and again unchanged, beside
// the floor any loader pays: the file's bytes read with the OS's own calls (open/read on POSIX,
// CreateFileW/ReadFile on Windows), one memchr pass for line ends and one pass that splits each
// line at "=", trims, folds ASCII case and hashes the key. Rounds take the three in turn, on a
// file settled and unknown to the loader before each, as a host finds its files; each row gives the
// medians, the ratio of the medians and the range of the rounds' ratios: first load / floor,
// unchanged reload / first load, and the most bytes a first load holds at once for each byte of the
// file. Builds on both presets: bench/run-native-bench.sh, and under Wine
// bench/run-windows-bench.sh.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "allocation_faults.h"
#include "generated_skin.h"
#include "os_file_read.h"
#include "round_spread.h"
#include "skin/skin_context.h"
#include "skin/skin_loader.h"
#include "temp_folder.h"

namespace {

namespace bench = veneerkit::bench;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kMegabyte = 1u << 20;
constexpr std::size_t kSizes[] = {1 * kMegabyte, 10 * kMegabyte};
constexpr int kRounds = 11;
// The floor and an unchanged reload are timed this many times a round, for a figure less moved by
// the machine's other work (a reload costs a few version checks).
constexpr int kFloorsPerRound = 5;
constexpr int kReloadsPerRound = 20;

// One skin file of real themes' shape, dated well in the past.
class SkinFile {
public:
    explicit SkinFile(std::size_t size) : path_(folder_.path() / "skin.ini") {
        veneerkit::test::WriteFile(path_, bench::GenerateSkin(size).text);
        stamp_ = std::filesystem::last_write_time(path_) - std::chrono::hours(1);
        std::filesystem::last_write_time(path_, stamp_);
        size_ = std::filesystem::file_size(path_);
    }

    const std::filesystem::path& path() const { return path_; }
    std::size_t size() const { return size_; }
    // Makes the next load a first load, as a host's is: a load that finds no file drops what the
    // loader kept of it (whose freeing would otherwise fall inside the next load, and below the
    // bytes live before it); a new timestamp, still in the past, for a new version; then a wait
    // for the change time, which cannot be set back, to settle, as a load reads a file changed a
    // moment ago twice and keeps nothing of it.
    void MakeNextLoadFirst() {
        const std::filesystem::path aside = path_.string() + ".aside";
        std::filesystem::rename(path_, aside);
        veneerkit::SkinContext context;
        veneerkit::LoadModuleSkin(context, path_.u16string());
        std::filesystem::rename(aside, path_);
        stamp_ -= std::chrono::seconds(1);
        std::filesystem::last_write_time(path_, stamp_);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

private:
    veneerkit::test::TempFolder folder_;
    std::filesystem::path path_;
    std::filesystem::file_time_type stamp_;
    std::size_t size_ = 0;
};

bool IsBlank(char unit) {
    return unit == ' ' || unit == '\t' || unit == '\r';
}

std::size_t Floor(const bench::OsFileRead& read) {
    const std::string bytes = read();
    std::vector<const char*> lineEnds;
    const char* const end = bytes.data() + bytes.size();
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

template <typename Body>
double Milliseconds(Body body) {
    const auto start = Clock::now();
    body();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct Rounds {
    std::vector<double> floor;  // ms
    std::vector<double> firstLoad;
    std::vector<double> unchangedReload;  // ms a reload
    std::vector<double> peakBytesPerFileByte;
};

// False when a load failed or the replacement of operator new counted nothing.
bool TakeRounds(SkinFile& file, Rounds& rounds) {
    const bench::OsFileRead read(file.path().u16string());
    const std::u16string path = file.path().u16string();
    volatile std::size_t sink = 0;
    for (int round = 0; round < kRounds; ++round) {
        file.MakeNextLoadFirst();
        // The floor is the machine's limit, timed warm: one read untimed first, after the wait
        // and the last round's freeing.
        sink = Floor(read);
        rounds.floor.push_back(Milliseconds([&] {
                                   for (int floor = 0; floor < kFloorsPerRound; ++floor)
                                       sink = Floor(read);
                               }) /
                               kFloorsPerRound);

        auto context = std::make_unique<veneerkit::SkinContext>();
        bool loaded = false;
        const std::size_t before = veneerkit::test::BytesLive();
        veneerkit::test::ResetPeakBytesLive();
        rounds.firstLoad.push_back(
            Milliseconds([&] { loaded = veneerkit::LoadModuleSkin(*context, path); }));
        const std::size_t peak = veneerkit::test::PeakBytesLive() - before;
        if (!loaded || peak == 0) return false;
        rounds.peakBytesPerFileByte.push_back(static_cast<double>(peak) /
                                              static_cast<double>(file.size()));

        rounds.unchangedReload.push_back(Milliseconds([&] {
                                             for (int reload = 0; reload < kReloadsPerRound;
                                                  ++reload)
                                                 loaded = veneerkit::LoadModuleSkin(*context, path);
                                         }) /
                                         kReloadsPerRound);
        if (!loaded) return false;
    }
    return true;
}

std::vector<double> RoundRatios(const std::vector<double>& measured,
                                const std::vector<double>& peer) {
    std::vector<double> ratios;
    for (std::size_t round = 0; round < measured.size(); ++round)
        ratios.push_back(measured[round] / peer[round]);
    return ratios;
}

void PrintRow(const std::string& name, const std::vector<double>& measured,
              const std::vector<double>& peer, const char* unit) {
    const bench::RoundSpread ratio = bench::SpreadOf(RoundRatios(measured, peer));
    const double measuredMedian = bench::SpreadOf(measured).median;
    const double peerMedian = bench::SpreadOf(peer).median;
    std::printf("%-40s %11.4g %-2s %11.4g %-2s %8.3g  %.3g-%.3g\n", name.c_str(), measuredMedian,
                unit, peerMedian, unit, measuredMedian / peerMedian, ratio.least, ratio.most);
}

void PrintPeakRow(const std::string& name, const std::vector<double>& perFileByte) {
    const bench::RoundSpread peak = bench::SpreadOf(perFileByte);
    std::printf("%-40s %14s %14s %8.3g  %.3g-%.3g\n", name.c_str(), "", "", peak.median, peak.least,
                peak.most);
}

}  // namespace

// The files it writes and the loads may throw (no disk space, no memory): a clear failure then.
int main() try {
    std::printf("%-40s %14s %14s %8s  %s (median of %d rounds)\n", "measure", "measured", "peer",
                "ratio", "range", kRounds);
    for (const std::size_t size : kSizes) {
        SkinFile file(size);
        Rounds rounds;
        if (!TakeRounds(file, rounds)) {
            std::fprintf(stderr,
                         "skin_load_bench: a load failed, or operator new's replacement counted "
                         "no allocation\n");
            return 1;
        }
        const std::string at = ", " + std::to_string(size / kMegabyte) + " MB";
        PrintRow("first load / floor" + at, rounds.firstLoad, rounds.floor, "ms");
        PrintRow("unchanged reload / first load" + at, rounds.unchangedReload, rounds.firstLoad,
                 "ms");
        PrintPeakRow("peak bytes per file byte" + at, rounds.peakBytesPerFileByte);
    }
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "skin_load_bench: %s\n", error.what());
    return 1;
}
