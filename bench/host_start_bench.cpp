// A whole host start through the exports, timed as a host starts: a new process, from its first
// InitializeLibrary to the return of its tenth (a 10 KB skin file each, a 20 KB common file),
// while twenty themes are installed, so every registration scans the catalogue and loads two
// files. Builds on both presets; bench/run-host-start-bench.sh writes the themes once ("write"),
// lets them settle, starts the program anew for each timed start ("start", and "stages" for where
// its time goes) and removes them at the end ("remove"). "floor" times the OS's own calls for what
// no exact start can skip, parsing nothing: the bound under any start on that build.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "generated_skin.h"
#include "os_existence_check.h"
#include "os_file_read.h"
#include "os_start_work.h"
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

// What a start must ask the OS for while nothing is known from an earlier process: the store
// library loaded and the store read; the skins folder listed and each theme's marker read for its
// name; the chosen theme's common file and each module's file read; and, at each later
// registration, each marker checked again, as a theme may have changed in between.
int TimeFloor(const bench::ProgramSkinsFolder& skins) {
    const char* home = std::getenv("ORVEXA_HOME");
    const bench::OsFileRead storeRead(
        (std::filesystem::path(home == nullptr ? "" : home) / "store.orvexa").u16string());
    std::vector<bench::OsFileRead> markerReads;
    std::vector<bench::OsExistenceCheck> markerChecks;
    for (int theme = 0; theme < kThemeCount; ++theme) {
        const auto marker = skins.PathOf(Numbered("Theme", theme) + "/common/skin.ini").u16string();
        markerReads.emplace_back(marker);
        markerChecks.emplace_back(marker);
    }
    const bench::OsFileRead commonRead(skins.PathOf("Theme00/common/skin.ini").u16string());
    std::vector<bench::OsFileRead> moduleReads;
    for (int module = 0; module < kModuleCount; ++module)
        moduleReads.emplace_back(
            skins.PathOf("Theme00/" + Numbered("module", module) + "/skin.ini").u16string());
    const std::u16string skinsFolder = skins.PathOf("Theme00").parent_path().u16string();
    const bench::OsExistenceCheck folderCheck(skinsFolder);

    const auto start = Clock::now();
    const bool loaded = bench::LoadStoreLibraryBesideVeneerkit();
    std::size_t bytes = storeRead().size();
    const std::size_t entries = bench::CountFolderEntries(skinsFolder);
    for (const auto& read : markerReads) bytes += read().size();
    bytes += commonRead().size();
    int checked = 0;
    for (int module = 0; module < kModuleCount; ++module) {
        if (module > 0) {
            checked += folderCheck();
            for (const auto& check : markerChecks) checked += check();
        }
        bytes += moduleReads[static_cast<std::size_t>(module)]().size();
    }
    const Milliseconds elapsed = Clock::now() - start;
    if (!loaded || entries != kThemeCount + 2 ||
        checked != (kModuleCount - 1) * (kThemeCount + 1)) {
        std::fprintf(stderr, "host_start_bench: store library %s, %zu entries, %d checks\n",
                     loaded ? "loaded" : "not loaded", entries, checked);
        return 1;
    }
    std::printf("floor of a start (%d modules, %d themes, %zu bytes read): %.3f ms\n", kModuleCount,
                kThemeCount, bytes, elapsed.count());
    return 0;
}

}  // namespace

// The themes it writes and the paths it makes ready may throw (no disk space, no memory): a clear
// failure then.
int main(int argc, char** argv) try {
    const char* mode = argc == 2 ? argv[1] : "";
    const bench::ProgramSkinsFolder skins(bench::ProgramSkinsFolder::Lifetime::kept);
    if (std::strcmp(mode, "write") == 0) {
        skins.Remove();
        WriteThemes(skins);
        return 0;
    }
    if (std::strcmp(mode, "start") == 0) return TimeStart();
    if (std::strcmp(mode, "stages") == 0) return TimeStages();
    if (std::strcmp(mode, "floor") == 0) return TimeFloor(skins);
    if (std::strcmp(mode, "remove") == 0) {
        skins.Remove();
        return 0;
    }
    std::fprintf(stderr, "usage: host_start_bench write|start|stages|floor|remove\n");
    return 2;
} catch (const std::exception& error) {
    std::fprintf(stderr, "host_start_bench: %s\n", error.what());
    return 1;
}
