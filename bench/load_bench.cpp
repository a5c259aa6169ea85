// InitializeSkins of one module skin file of about 10 KB, 100 KB and 1 MB, of three shapes (the
// same few key names in every section, mostly distinct key names, a few very large sections),
// through the exports as a host calls them, beside SimpleIni loading the same file in the same
// process. The files are written before any timing, as installed themes are. It prints the
// medians and their ratio for each case; on Windows run it under Wine with
// bench/run-windows-bench.sh, natively with bench/run-native-bench.sh.
#if defined(_WIN32)
// Its Win32 converter: the ANSI code page, as the profile functions read a file without a BOM.
// No library of it is built for MinGW, so the header brings its implementation.
#define SI_CONVERT_WIN32
#define SI_IMPLEMENTATION
#else
#define SI_CONVERT_ICU
#endif
#include <SimpleIni.h>

#include <cstdio>
#include <string>
#include <vector>

#include "generated_skin.h"
#include "median_time.h"
#include "program_skins_folder.h"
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

struct LoadCase {
    std::string label;
    std::u16string moduleName;
    std::string path;
    std::size_t sectionCount = 0;
};

const vk_char* Arg(const std::u16string& text) {
    return reinterpret_cast<const vk_char*>(text.c_str());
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
            load.moduleName.assign(module.begin(), module.end());
            const bench::GeneratedSkin skin = bench::GenerateSkin(size.bytes, {}, shape.shape);
            skins.Write("Load/" + module + "/skin.ini", skin.text);
            load.path = skins.PathOf("Load/" + module + "/skin.ini").string();
            load.sectionCount = skin.sectionCount;
            cases.push_back(std::move(load));
        }
    }

    std::printf("%-24s %9s %22s %16s %8s\n", "module", "sections", "InitializeSkins (ms)",
                "SimpleIni (ms)", "ratio");
    int failures = 0;
    for (const LoadCase& load : cases) {
        const vk_char* const module = Arg(load.moduleName);
        if (InitializeLibrary(module) != 1 || InitializeSkins(module) != 1) {
            std::fprintf(stderr, "%s: the module did not load\n", load.label.c_str());
            ++failures;
            continue;
        }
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
        std::printf("%-24s %9zu %22.3f %16.3f %7.2fx\n", load.label.c_str(), load.sectionCount,
                    libraryMs, simpleIniMs, libraryMs / simpleIniMs);
    }
    return failures == 0 ? 0 : 1;
}
