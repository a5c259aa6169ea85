// A module's first load (InitializeLibrary of a module whose skin file the process has not read
// yet) and its reload (InitializeSkins again), of one module skin file of about 10 KB, 100 KB and
// 1 MB, of three shapes (the same few key names in every section, mostly distinct key names, a
// few very large sections), through the exports as a host calls them, beside SimpleIni loading
// the same file in the same process. The files are written before any timing, as installed themes
// are. It prints the medians and their ratios to SimpleIni for each case; on Windows run it under
// Wine with bench/run-windows-bench.sh, natively with bench/run-native-bench.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "generated_skin.h"
#include "median_time.h"
#include "program_skins_folder.h"
#include "simple_ini_peer.h"
#include "veneerkit/veneerkit.h"

namespace {

namespace bench = veneerkit::bench;

struct ShapeCase {
    const char* label;
    bench::SkinShape shape;
};

struct SizeCase {
    const char* label;
    std::size_t bytes;
};

const ShapeCase kShapes[] = {
    {"same keys", bench::SkinShape::sameKeys},
    {"distinct keys", bench::SkinShape::distinctKeys},
    {"large sections", bench::SkinShape::largeSections},
};

const SizeCase kSizes[] = {{"10 KB", 10 << 10}, {"100 KB", 100 << 10}, {"1 MB", 1 << 20}};

// Each first load needs a module of its own, whose file no earlier load has read.
constexpr int kFirstLoads = 11;

struct LoadCase {
    std::string label;
    std::u16string moduleName;
    std::vector<std::u16string> firstLoadModules;
    std::string path;
    std::size_t sectionCount = 0;
};

const vk_char* Arg(const std::u16string& text) {
    return reinterpret_cast<const vk_char*>(text.c_str());
}

std::u16string Widened(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// The median of one InitializeLibrary of each module, each unregistered again untimed.
double MedianFirstLoadMilliseconds(const std::vector<std::u16string>& modules) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> times;
    for (const std::u16string& module : modules) {
        const auto start = Clock::now();
        InitializeLibrary(Arg(module));
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        UnitializeLibrary(Arg(module));
    }
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    return *middle;
}

}  // namespace

int main() {
    const bench::ProgramSkinsFolder skins;
    skins.Write("Load/common/skin.ini", "[Skin]\r\nDescription=Load\r\n");
    std::vector<LoadCase> cases;
    for (const ShapeCase& shape : kShapes) {
        for (const SizeCase& size : kSizes) {
            LoadCase load;
            load.label = std::string(shape.label) + ", " + size.label;
            const std::string module = "load" + std::to_string(cases.size());
            load.moduleName = Widened(module);
            const bench::GeneratedSkin skin = bench::GenerateSkin(size.bytes, {}, shape.shape);
            skins.Write("Load/" + module + "/skin.ini", skin.text);
            for (int first = 0; first < kFirstLoads; ++first) {
                const std::string firstModule = module + "-first" + std::to_string(first);
                skins.Write("Load/" + firstModule + "/skin.ini", skin.text);
                load.firstLoadModules.push_back(Widened(firstModule));
            }
            load.path = skins.PathOf("Load/" + module + "/skin.ini").string();
            load.sectionCount = skin.sectionCount;
            cases.push_back(std::move(load));
        }
    }

    // What the process's first call does once (binding the store, making its lock file) is left
    // out; then everything is let settle, as an installed theme's files are.
    const std::u16string warmUp = u"warm-up";
    InitializeLibrary(Arg(warmUp));
    UnitializeLibrary(Arg(warmUp));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    std::printf("%-24s %8s %16s %20s %15s %10s %10s\n", "module", "sections", "first load (ms)",
                "InitializeSkins (ms)", "SimpleIni (ms)", "first/SI", "reload/SI");
    int failures = 0;
    for (const LoadCase& load : cases) {
        const vk_char* const module = Arg(load.moduleName);
        if (InitializeLibrary(module) != 1 || InitializeSkins(module) != 1) {
            std::fprintf(stderr, "%s: the module did not load\n", load.label.c_str());
            ++failures;
            continue;
        }
        const double firstLoadMs = MedianFirstLoadMilliseconds(load.firstLoadModules);
        const double libraryMs = bench::MedianMilliseconds([&] { InitializeSkins(module); });
        CSimpleIniW check;
        CSimpleIniW::TNamesDepend sections;
        if (check.LoadFile(load.path.c_str()) < 0 ||
            (check.GetAllSections(sections), sections.size()) != load.sectionCount) {
            std::fprintf(stderr, "%s: SimpleIni did not read every section\n", load.label.c_str());
            ++failures;
        }
        const double simpleIniMs = bench::MedianMilliseconds([&] {
            CSimpleIniW ini;
            ini.LoadFile(load.path.c_str());
        });
        UnitializeLibrary(module);
        std::printf("%-24s %8zu %16.3f %20.3f %15.3f %9.2fx %9.2fx\n", load.label.c_str(),
                    load.sectionCount, firstLoadMs, libraryMs, simpleIniMs,
                    firstLoadMs / simpleIniMs, libraryMs / simpleIniMs);
    }
    return failures == 0 ? 0 : 1;
}
