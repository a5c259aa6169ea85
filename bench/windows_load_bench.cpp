// InitializeSkins of one module skin file of about 10 KB, 100 KB and 1 MB on the Windows build,
// beside SimpleIni (its Win32 converter, ANSI code page as the profile functions read a file
// without a BOM) loading the same file in the same process. Run it under Wine with
// bench/run-windows-bench.sh; it prints the medians and their ratio for each size.
#define SI_IMPLEMENTATION
#define SI_CONVERT_WIN32
#include <SimpleIni.h>

#include <cstdio>
#include <string>

#include "generated_skin.h"
#include "median_time.h"
#include "program_skins_folder.h"
#include "veneerkit/veneerkit.h"

namespace {

namespace bench = veneerkit::bench;

struct SizeCase {
    const char* label;
    const wchar_t* moduleName;
    std::size_t bytes;
};

const SizeCase kSizes[] = {
    {"10 KB", L"load10k", 10 << 10},
    {"100 KB", L"load100k", 100 << 10},
    {"1 MB", L"load1m", 1 << 20},
};

std::string Narrowed(const wchar_t* ascii) {
    return std::string(ascii, ascii + std::wcslen(ascii));
}

}  // namespace

int main() {
    const bench::ProgramSkinsFolder skins;
    skins.Write("Load/common/skin.ini", "[Skin]\r\nDescription=Load\r\n");
    std::printf("%-8s %9s %22s %16s %8s\n", "module", "sections", "InitializeSkins (ms)",
                "SimpleIni (ms)", "ratio");
    int failures = 0;
    for (const SizeCase& size : kSizes) {
        const std::string relative = "Load/" + Narrowed(size.moduleName) + "/skin.ini";
        const bench::GeneratedSkin skin = bench::GenerateSkin(size.bytes);
        skins.Write(relative, skin.text);
        const std::wstring path = skins.PathOf(relative).wstring();

        if (InitializeLibrary(size.moduleName) != 1 || InitializeSkins(size.moduleName) != 1) {
            std::fprintf(stderr, "%s: the module did not load\n", size.label);
            ++failures;
            continue;
        }
        const double libraryMs =
            bench::MedianMilliseconds([&] { InitializeSkins(size.moduleName); });
        CSimpleIniW check;
        CSimpleIniW::TNamesDepend sections;
        if (check.LoadFile(path.c_str()) < 0 ||
            (check.GetAllSections(sections), sections.size()) != skin.sectionCount) {
            std::fprintf(stderr, "%s: SimpleIni did not read every section\n", size.label);
            ++failures;
        }
        const double simpleIniMs = bench::MedianMilliseconds([&] {
            CSimpleIniW ini;
            ini.LoadFile(path.c_str());
        });
        UnitializeLibrary(size.moduleName);
        std::printf("%-8s %9zu %22.3f %16.3f %7.2fx\n", size.label, skin.sectionCount, libraryMs,
                    simpleIniMs, libraryMs / simpleIniMs);
    }
    return failures == 0 ? 0 : 1;
}
