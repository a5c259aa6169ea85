// GetSkinsOption on the Windows build against GetPrivateProfileStringW reading the same key from
// the same skin file: the way a Windows host reads its skin without the library. Writes a
// generated theme (1 MiB common, 100 KiB module skin file) into "skins" beside itself and prints
// nanoseconds per call and the ratio for each query. Run it under Wine with
// bench/run-windows-bench.sh.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "program_skins_folder.h"
#include "timing_theme.h"
#include "veneerkit/veneerkit.h"

namespace {

namespace bench = veneerkit::bench;
using Clock = std::chrono::steady_clock;

constexpr wchar_t kModuleName[] = L"timing";

std::wstring Widened(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

// Calls body in growing batches until they last a third of a second; nanoseconds per call.
template <typename Body>
double NanosecondsPerCall(Body body) {
    for (long calls = 16;; calls *= 2) {
        const auto start = Clock::now();
        for (long i = 0; i < calls; ++i) body();
        const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
        if (elapsed.count() > 3e8) return elapsed.count() / static_cast<double>(calls);
    }
}

struct Query {
    const char* name;
    std::wstring section;
    std::wstring key;
    int useCommon;
};

}  // namespace

int main() {
    const bench::ProgramSkinsFolder skins;
    const bench::TimingTheme theme = bench::WriteTimingTheme(skins);

    const auto loadStart = Clock::now();
    InitializeLibrary(kModuleName);
    const std::chrono::duration<double, std::milli> loadTime = Clock::now() - loadStart;
    const Query queries[] = {
        {"module hit", Widened(theme.moduleSection), L"Image", 1},
        {"common section fallback", Widened(theme.commonOnlySection), L"Image", 1},
        {"miss", L"Toolbar", L"Shadow", 1},
    };

    const std::wstring modulePath = skins.PathOf(theme.moduleFile).wstring();
    const std::wstring commonPath = skins.PathOf(theme.commonFile).wstring();
    wchar_t value[260];
    // The classic host reads its module's file, then the common one when that has no value.
    const auto readProfile = [&](const Query& query) {
        DWORD length = GetPrivateProfileStringW(query.section.c_str(), query.key.c_str(), L"",
                                                value, 260, modulePath.c_str());
        if (length == 0 && query.useCommon != 0)
            length = GetPrivateProfileStringW(query.section.c_str(), query.key.c_str(), L"", value,
                                              260, commonPath.c_str());
        return length;
    };

    std::printf("InitializeLibrary (loads both files): %.1f ms\n", loadTime.count());
    std::printf("%-26s %16s %26s %8s\n", "query", "GetSkinsOption", "GetPrivateProfileStringW",
                "ratio");
    int failures = 0;
    for (const Query& query : queries) {
        const wchar_t* answer = GetSkinsOption(kModuleName, query.section.c_str(),
                                               query.key.c_str(), L"", query.useCommon);
        readProfile(query);
        if (answer == nullptr || std::wstring(answer) != value) {
            std::fprintf(stderr, "%s: the library and the profile function disagree\n", query.name);
            ++failures;
        }
        volatile const wchar_t* sink = nullptr;
        const double libraryNanoseconds = NanosecondsPerCall([&] {
            sink = GetSkinsOption(kModuleName, query.section.c_str(), query.key.c_str(), L"",
                                  query.useCommon);
        });
        volatile DWORD lengthSink = 0;
        const double profileNanoseconds =
            NanosecondsPerCall([&] { lengthSink = readProfile(query); });
        std::printf("%-26s %13.0f ns %23.0f ns %7.0fx\n", query.name, libraryNanoseconds,
                    profileNanoseconds, profileNanoseconds / libraryNanoseconds);
    }

    UnitializeLibrary(kModuleName);
    return failures == 0 ? 0 : 1;
}
