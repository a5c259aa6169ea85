// A whole host start through the exports, timed as a host starts: a new process, from its first
// InitializeLibrary to the return of its tenth (a 10 KB skin file each, a 20 KB common file),
// while twenty themes are installed, so every registration scans the catalogue and loads two
// files. Builds on both presets; bench/run-host-start-bench.sh writes the themes once ("write"),
// lets them settle, starts the program anew for each timed start ("start", and "stages" for where
// its time goes) and removes them at the end ("remove").
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "generated_skin.h"
#include "program_skins_folder.h"
#include "veneerkit/veneerkit.h"

namespace {

namespace bench = veneerkit::bench;
using Clock = std::chrono::steady_clock;

constexpr int kThemeCount = 20;
constexpr int kModuleCount = 10;

std::string Numbered(const char* prefix, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s%02d", prefix, number);
    return name;
}

std::basic_string<vk_char> Widened(const std::string& ascii) {
    return std::basic_string<vk_char>(ascii.begin(), ascii.end());
}

void WriteThemes(const bench::ProgramSkinsFolder& skins) {
    const std::string moduleText = bench::GenerateSkin(10 << 10).text;
    for (int theme = 0; theme < kThemeCount; ++theme) {
        const std::string folder = Numbered("Theme", theme);
        skins.Write(
            folder + "/common/skin.ini",
            bench::GenerateSkin(20 << 10, "[Skin]\r\nDescription=" + folder + "\r\n\r\n").text);
        for (int module = 0; module < kModuleCount; ++module)
            skins.Write(folder + "/" + Numbered("module", module) + "/skin.ini", moduleText);
    }
}

using Milliseconds = std::chrono::duration<double, std::milli>;
using ModuleNames = std::vector<std::basic_string<vk_char>>;

ModuleNames Modules() {
    ModuleNames modules;
    for (int module = 0; module < kModuleCount; ++module)
        modules.push_back(Widened(Numbered("module", module)));
    return modules;
}

// A registration answers 1 even when its load fails, so the loads are checked afterwards; the
// modules go then. False, said why, when a load failed or a theme was missed.
bool LoadedAllAndUnregistered(const ModuleNames& modules) {
    int loaded = 0;
    for (const auto& module : modules) loaded += InitializeSkins(module.c_str());
    const auto themes = GetAllThemesCount();
    for (const auto& module : modules) UnitializeLibrary(module.c_str());
    if (loaded == kModuleCount && themes == kThemeCount) return true;
    std::fprintf(stderr, "host_start_bench: %d of %d loads, %zu themes found\n", loaded,
                 kModuleCount, static_cast<std::size_t>(themes));
    return false;
}

int TimeStart() {
    const ModuleNames modules = Modules();
    const auto start = Clock::now();
    // The first binds the store and scans the themes cold; it is timed apart as well.
    InitializeLibrary(modules.front().c_str());
    const Milliseconds first = Clock::now() - start;
    for (const auto& module : modules) InitializeLibrary(module.c_str());
    const Milliseconds elapsed = Clock::now() - start;
    if (!LoadedAllAndUnregistered(modules)) return 1;
    std::printf("host start (%d modules, %d themes): %.3f ms\n", kModuleCount, kThemeCount,
                elapsed.count());
    std::printf("of which the first registration: %.3f ms\n", first.count());
    return 0;
}

// The same start in the stages of its first registration, each timed on its own: binding the store
// and reading the selection, scanning the themes (the library's own catalogue, which each module's
// scan then checks), and then a registration, the mean of all ten.
int TimeStages() {
    const ModuleNames modules = Modules();
    const auto start = Clock::now();
    GetThemeName();
    const auto bound = Clock::now();
    GetAllThemesCount();
    const auto scanned = Clock::now();
    for (const auto& module : modules) InitializeLibrary(module.c_str());
    const auto registered = Clock::now();
    if (!LoadedAllAndUnregistered(modules)) return 1;
    std::printf("stage store: %.3f ms\n", Milliseconds(bound - start).count());
    std::printf("stage scan: %.3f ms\n", Milliseconds(scanned - bound).count());
    std::printf("stage registration: %.3f ms\n",
                Milliseconds(registered - scanned).count() / kModuleCount);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc == 2 ? argv[1] : "";
    const bench::ProgramSkinsFolder skins(bench::ProgramSkinsFolder::Lifetime::kept);
    if (std::strcmp(mode, "write") == 0) {
        skins.Remove();
        WriteThemes(skins);
        return 0;
    }
    if (std::strcmp(mode, "start") == 0) return TimeStart();
    if (std::strcmp(mode, "stages") == 0) return TimeStages();
    if (std::strcmp(mode, "remove") == 0) {
        skins.Remove();
        return 0;
    }
    std::fprintf(stderr, "usage: host_start_bench write|start|stages|remove\n");
    return 2;
}
