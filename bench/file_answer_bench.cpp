// GetSkinsFile through the export, beside the OS's own existence check of the path it answers
// (stat on POSIX, GetFileAttributesW on Windows), in one run: a call asked again and again, and a
// host that resolves 100 images right after it registers, also beside an open and close of each
// image, the floor where links can be told from files only through an opened handle (Wine). Builds
// on both presets; run it with bench/run-native-bench.sh, or under Wine with
// bench/run-windows-bench.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "os_existence_check.h"
#include "program_skins_folder.h"
#include "veneerkit/veneerkit.h"

namespace {

namespace bench = veneerkit::bench;
using Clock = std::chrono::steady_clock;
using Text = std::basic_string<vk_char>;

constexpr int kImageCount = 100;
constexpr int kRounds = 9;

Text Widened(const std::string& ascii) {
    return Text(ascii.begin(), ascii.end());
}

std::string ImageKey(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "Image%03d", number);
    return name;
}

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

template <typename Body>
double Microseconds(Body body) {
    const auto start = Clock::now();
    body();
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

// Rounds of the two bodies taken in turn, so that a change in the machine's load falls on both;
// the median round of each, in microseconds.
template <typename Measured, typename Peer>
std::pair<double, double> MedianRounds(Measured measured, Peer peer) {
    std::vector<double> measuredRounds;
    std::vector<double> peerRounds;
    for (int round = 0; round < kRounds; ++round) {
        measuredRounds.push_back(Microseconds(measured));
        peerRounds.push_back(Microseconds(peer));
    }
    return {Median(measuredRounds), Median(peerRounds)};
}

void PrintRow(const char* name, double measured, double peer, const char* unit, double scale) {
    std::printf("%-36s %12.2f %s %12.2f %s %8.2fx\n", name, measured / scale, unit, peer / scale,
                unit, measured / peer);
}

}  // namespace

int main() {
    const bench::ProgramSkinsFolder skins;
    std::string moduleText = "[Images]\r\n";
    for (int image = 0; image < kImageCount; ++image) {
        const std::string file = "images/" + ImageKey(image) + ".png";
        moduleText += ImageKey(image) + "=" + file + "\r\n";
        skins.Write("Default/main/" + file, "png");
    }
    skins.Write("Default/common/skin.ini", "[Skin]\r\nDescription=Default\r\n");
    skins.Write("Default/main/skin.ini", moduleText);

    const Text module = Widened("main");
    const Text section = Widened("Images");
    const Text none = Widened("none");
    std::vector<Text> keys;
    for (int image = 0; image < kImageCount; ++image) keys.push_back(Widened(ImageKey(image)));
    if (InitializeLibrary(module.c_str()) != 1 || InitializeSkins(module.c_str()) != 1) {
        std::fprintf(stderr, "file_answer_bench: the generated theme did not load\n");
        return 1;
    }
    std::vector<bench::OsExistenceCheck> checks;
    for (const Text& key : keys) {
        const Text answer(
            GetSkinsFile(module.c_str(), section.c_str(), key.c_str(), none.c_str(), 1));
        checks.emplace_back(std::u16string(answer.begin(), answer.end()));
        if (answer == none) {
            std::fprintf(stderr, "file_answer_bench: an image was not found\n");
            return 1;
        }
    }

    std::printf("%-36s %15s %15s %9s\n", "measure", "GetSkinsFile", "OS existence", "ratio");
    volatile bool sink = false;
    constexpr int kCalls = 2000;
    const auto [perCall, perCheck] = MedianRounds(
        [&] {
            for (int call = 0; call < kCalls; ++call)
                sink = GetSkinsFile(module.c_str(), section.c_str(), keys[0].c_str(), none.c_str(),
                                    1) != nullptr;
        },
        [&] {
            for (int call = 0; call < kCalls; ++call) sink = checks[0]();
        });
    PrintRow("one file, asked again", perCall, perCheck, "us", kCalls);

    // Each round registers the module anew, untimed, as a starting host does, then asks for every
    // image once.
    std::vector<double> startRounds;
    std::vector<double> checkRounds;
    std::vector<double> openRounds;
    for (int round = 0; round < kRounds; ++round) {
        UnitializeLibrary(module.c_str());
        InitializeLibrary(module.c_str());
        startRounds.push_back(Microseconds([&] {
            for (const Text& key : keys)
                sink = GetSkinsFile(module.c_str(), section.c_str(), key.c_str(), none.c_str(),
                                    1) != nullptr;
        }));
        checkRounds.push_back(Microseconds([&] {
            for (const auto& check : checks) sink = check();
        }));
        openRounds.push_back(Microseconds([&] {
            for (const auto& check : checks) sink = check.OpenAndClose();
        }));
    }
    PrintRow("100 images at start (ms)", Median(startRounds), Median(checkRounds), "ms", 1000);
    PrintRow("  the same, beside open+close (ms)", Median(startRounds), Median(openRounds), "ms",
             1000);
    UnitializeLibrary(module.c_str());
    return 0;
}
