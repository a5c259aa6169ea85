// A whole host start through the exports: ten modules registered with InitializeLibrary (a 10 KB
// skin file each, a 20 KB common file) while twenty themes are installed, so every registration
// scans the catalogue and loads two files. Builds on both presets; bench/run-host-start-bench.sh
// runs the two and prints their ratio.
#include <cstdio>
#include <string>
#include <vector>

#include "generated_skin.h"
#include "median_time.h"
#include "program_skins_folder.h"
#include "veneerkit/veneerkit.h"

namespace {

namespace bench = veneerkit::bench;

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

}  // namespace

int main() {
    const bench::ProgramSkinsFolder skins;
    const std::string moduleText = bench::GenerateSkin(10 << 10).text;
    for (int theme = 0; theme < kThemeCount; ++theme) {
        const std::string folder = Numbered("Theme", theme);
        skins.Write(
            folder + "/common/skin.ini",
            bench::GenerateSkin(20 << 10, "[Skin]\r\nDescription=" + folder + "\r\n\r\n").text);
        for (int module = 0; module < kModuleCount; ++module)
            skins.Write(folder + "/" + Numbered("module", module) + "/skin.ini", moduleText);
    }
    std::vector<std::basic_string<vk_char>> modules;
    for (int module = 0; module < kModuleCount; ++module)
        modules.push_back(Widened(Numbered("module", module)));

    // A registration answers 1 even when its load fails, so the loads are checked once apart.
    int loaded = 0;
    for (const auto& module : modules)
        loaded += InitializeLibrary(module.c_str()) + InitializeSkins(module.c_str());
    for (const auto& module : modules) UnitializeLibrary(module.c_str());
    const auto themes = GetAllThemesCount();
    if (loaded != 2 * kModuleCount || themes != kThemeCount) {
        std::fprintf(stderr, "host_start_bench: %d of %d loads, %zu themes found\n", loaded,
                     2 * kModuleCount, static_cast<std::size_t>(themes));
        return 1;
    }

    const double startMs = bench::MedianMilliseconds(
        [&] {
            for (const auto& module : modules) InitializeLibrary(module.c_str());
        },
        [&] {
            for (const auto& module : modules) UnitializeLibrary(module.c_str());
        });
    std::printf("host start (%d modules, %d themes): %.3f ms\n", kModuleCount, kThemeCount,
                startMs);
    return 0;
}
