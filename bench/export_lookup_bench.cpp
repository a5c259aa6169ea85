// GetSkinsOption through the export, as a host calls it, beside SimpleIni's GetValue on the same
// keys of the same two files loaded in the same process (the module's file, then the common one
// when that gives nothing, as a host on SimpleIni asks them). A generated theme (1 MiB common,
// 100 KiB module skin file) is written beside the program; it prints nanoseconds per call (the
// median of several rounds, taken in turn with SimpleIni's) and the ratio for each query. Builds on
// both presets; run it with bench/run-native-bench.sh, or under Wine with
// bench/run-windows-bench.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "program_skins_folder.h"
#include "simple_ini_peer.h"
#include "timing_theme.h"
#include "veneerkit/veneerkit.h"

namespace {

namespace bench = veneerkit::bench;
using Clock = std::chrono::steady_clock;
using Text = std::basic_string<vk_char>;

static_assert(sizeof(vk_char) == sizeof(SI_WCHAR_T), "both speak UTF-16");

constexpr int kRounds = 9;
constexpr std::size_t kSectionsInTurn = 16;

Text Widened(const std::string& ascii) {
    return Text(ascii.begin(), ascii.end());
}

const SI_WCHAR_T* Peer(const Text& text) {
    return reinterpret_cast<const SI_WCHAR_T*>(text.c_str());
}

// ASCII letters lower-cased, as the library folds names.
Text Folded(const SI_WCHAR_T* text) {
    Text folded;
    for (; *text != 0; ++text) {
        const auto unit = static_cast<vk_char>(*text);
        folded += unit >= 'A' && unit <= 'Z' ? static_cast<vk_char>(unit + 32) : unit;
    }
    return folded;
}

// How many calls of body last about 50 ms.
template <typename Body>
long CallsPerRound(Body body) {
    for (long calls = 16;; calls *= 2) {
        const auto start = Clock::now();
        for (long i = 0; i < calls; ++i) body();
        if (Clock::now() - start > std::chrono::milliseconds(50)) return calls;
    }
}

template <typename Body>
double NanosecondsPerCall(Body body, long calls) {
    const auto start = Clock::now();
    for (long i = 0; i < calls; ++i) body();
    const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
    return elapsed.count() / static_cast<double>(calls);
}

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Rounds of the two bodies taken in turn, so that a change in the machine's load falls on both;
// the median round of each, in nanoseconds per call.
template <typename Measured, typename Peer>
std::pair<double, double> NanosecondsPerCall(Measured measured, Peer peer) {
    const long measuredCalls = CallsPerRound(measured);
    const long peerCalls = CallsPerRound(peer);
    std::vector<double> measuredRounds;
    std::vector<double> peerRounds;
    for (int round = 0; round < kRounds; ++round) {
        measuredRounds.push_back(NanosecondsPerCall(measured, measuredCalls));
        peerRounds.push_back(NanosecondsPerCall(peer, peerCalls));
    }
    return {Median(measuredRounds), Median(peerRounds)};
}

struct Query {
    const char* name;
    Text section;
    Text key;
};

}  // namespace

int main() {
    const bench::ProgramSkinsFolder skins;
    const bench::TimingTheme theme = bench::WriteTimingTheme(skins);

    const Text moduleName = Widened("timing");
    CSimpleIniW moduleIni(true);
    CSimpleIniW commonIni(true);
    if (InitializeLibrary(moduleName.c_str()) != 1 || InitializeSkins(moduleName.c_str()) != 1 ||
        moduleIni.LoadFile(skins.PathOf(theme.moduleFile).c_str()) < 0 ||
        commonIni.LoadFile(skins.PathOf(theme.commonFile).c_str()) < 0) {
        std::fprintf(stderr, "export_lookup_bench: the generated theme did not load\n");
        return 1;
    }
    // Mixed case, as hosts write the names; the files spell them the same way.
    const Query queries[] = {
        {"module hit", Widened(theme.moduleSection), Widened("Image")},
        {"module hit, other case", Widened("CONTROL00010"), Widened("textcolor")},
        {"common section fallback", Widened(theme.commonOnlySection), Widened("Image")},
        {"miss", Widened("Toolbar"), Widened("Shadow")},
    };
    const Text none = Widened("none");
    const auto simpleIniValue = [&](const Query& query) {
        const SI_WCHAR_T* value = moduleIni.GetValue(Peer(query.section), Peer(query.key), nullptr);
        if (value == nullptr || *value == 0)
            value = commonIni.GetValue(Peer(query.section), Peer(query.key), nullptr);
        return value != nullptr && *value != 0 ? value : Peer(none);
    };

    std::printf("%-26s %16s %20s %8s\n", "query", "GetSkinsOption", "SimpleIni GetValue", "ratio");
    int failures = 0;
    for (const Query& query : queries) {
        const vk_char* answer = GetSkinsOption(moduleName.c_str(), query.section.c_str(),
                                               query.key.c_str(), none.c_str(), 1);
        const auto* peer = reinterpret_cast<const vk_char*>(simpleIniValue(query));
        if (answer == nullptr || Text(answer) != Text(peer)) {
            std::fprintf(stderr, "%s: the library and SimpleIni disagree\n", query.name);
            ++failures;
        }
        volatile const vk_char* sink = nullptr;
        volatile const SI_WCHAR_T* peerSink = nullptr;
        const auto [libraryNanoseconds, simpleIniNanoseconds] = NanosecondsPerCall(
            [&] {
                sink = GetSkinsOption(moduleName.c_str(), query.section.c_str(), query.key.c_str(),
                                      none.c_str(), 1);
            },
            [&] { peerSink = simpleIniValue(query); });
        std::printf("%-26s %13.1f ns %17.1f ns %7.2fx\n", query.name, libraryNanoseconds,
                    simpleIniNanoseconds, libraryNanoseconds / simpleIniNanoseconds);
    }

    // The floor a hash table sets: the module file's entries under "section\key" lower-cased,
    // and a key folded beforehand, as no host query comes.
    std::unordered_map<Text, const SI_WCHAR_T*> folded;
    CSimpleIniW::TNamesDepend sections;
    moduleIni.GetAllSections(sections);
    for (const auto& section : sections) {
        CSimpleIniW::TNamesDepend keys;
        moduleIni.GetAllKeys(section.pItem, keys);
        for (const auto& key : keys)
            folded.emplace(Folded(section.pItem) + vk_char('\\') + Folded(key.pItem),
                           moduleIni.GetValue(section.pItem, key.pItem));
    }
    const Query& hit = queries[0];
    const Text foldedHit = Folded(Peer(hit.section)) + vk_char('\\') + Folded(Peer(hit.key));
    volatile const vk_char* sink = nullptr;
    volatile bool found = false;
    const auto [libraryNanoseconds, mapNanoseconds] = NanosecondsPerCall(
        [&] {
            sink = GetSkinsOption(moduleName.c_str(), hit.section.c_str(), hit.key.c_str(),
                                  none.c_str(), 1);
        },
        [&] { found = folded.find(foldedHit) != folded.end(); });
    std::printf("\n%-26s %13s %20s %8s\n", "query", "GetSkinsOption", "unordered_map find",
                "ratio");
    std::printf("%-26s %13.1f ns %17.1f ns %7.2fx\n", hit.name, libraryNanoseconds, mapNanoseconds,
                libraryNanoseconds / mapNanoseconds);

    // The library remembers the section a module asked for last, which the query above always
    // finds there: the same hit over sections spread through the file, asked in turn.
    std::vector<Text> turnSections;
    std::vector<Text> foldedTurns;
    const std::size_t spacing = std::max<std::size_t>(1, sections.size() / kSectionsInTurn);
    std::size_t place = 0;
    for (const auto& section : sections) {
        if (place++ % spacing != 0 || turnSections.size() == kSectionsInTurn ||
            moduleIni.GetValue(section.pItem, Peer(hit.key), nullptr) == nullptr)
            continue;
        turnSections.push_back(Text(reinterpret_cast<const vk_char*>(section.pItem)));
        foldedTurns.push_back(Folded(section.pItem) + vk_char('\\') + Folded(Peer(hit.key)));
    }
    if (turnSections.empty()) {
        std::fprintf(stderr, "export_lookup_bench: no module section has the key %s\n", "Image");
        return 1;
    }
    std::size_t libraryTurn = 0;
    std::size_t mapTurn = 0;
    const auto [turnNanoseconds, mapTurnNanoseconds] = NanosecondsPerCall(
        [&] {
            sink = GetSkinsOption(moduleName.c_str(), turnSections[libraryTurn].c_str(),
                                  hit.key.c_str(), none.c_str(), 1);
            libraryTurn = (libraryTurn + 1) % turnSections.size();
        },
        [&] {
            found = folded.find(foldedTurns[mapTurn]) != folded.end();
            mapTurn = (mapTurn + 1) % foldedTurns.size();
        });
    char turnName[32];
    std::snprintf(turnName, sizeof turnName, "module hit, %zu sections", turnSections.size());
    std::printf("%-26s %13.1f ns %17.1f ns %7.2fx\n", turnName, turnNanoseconds, mapTurnNanoseconds,
                turnNanoseconds / mapTurnNanoseconds);
    UnitializeLibrary(moduleName.c_str());
    return failures == 0 ? 0 : 1;
}
