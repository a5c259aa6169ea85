// Reading every section and entry of skin-like INI files: as a skin load does, and with two INI
// libraries for comparison.
#include <benchmark/benchmark.h>
#include <ini.h>
#include <unistd.h>

// SimpleIni's UTF-16 flavour, the text the profile layer delivers too.
#define SI_CONVERT_ICU
#include <SimpleIni.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "ratio_reporter.h"
#include "skin/skin_context.h"
#include "skin/skin_loader.h"

namespace {

// Sections of four keys, like a skin's controls, until the text reaches minimumBytes.
std::string SkinLikeText(std::size_t minimumBytes) {
    std::string text;
    char line[160];
    // The size is tested before each section, so the text ends on a whole section and passes
    // minimumBytes by less than one section; a minimum of 0 gives an empty text.
    for (int index = 0; text.size() < minimumBytes; ++index) {
        // Index 12 gives [Section000012] with keyB = 12,24,36. Even a six-digit index makes only
        // 122 characters, so line holds the section whole; snprintf would cut a longer one short.
        std::snprintf(line, sizeof line,
                      "[Section%06d]\r\nkeyA=value number %d alpha\r\nkeyB = %d,%d,%d\r\n"
                      "keyC=some/path/to/file_%d.png\r\nkeyD=\r\n",
                      index, index, index, 2 * index, 3 * index, index);
        text += line;
    }
    return text;
}

// The generated files, written once per run into a temp folder that goes with the process.
class BenchFiles {
public:
    ~BenchFiles() {
        // The error_code overload reports a failed removal instead of throwing, which would end
        // the process from a destructor. The folder name stays empty when no benchmark asked for a
        // file.
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }

    // Makes the file on the first request for a size and returns the stored path after that.
    // Callers keep the reference: a std::map does not move its entries when others are added.
    const std::string& PathOfSize(std::size_t bytes) {
        auto found = paths_.find(bytes);
        if (found != paths_.end()) return found->second;
        if (folder_.empty()) {
            folder_ = std::filesystem::temp_directory_path() /
                      ("veneerkit-ini-bench-" + std::to_string(getpid()));
            std::filesystem::create_directories(folder_);
        }
        const std::string path = (folder_ / ("skin_" + std::to_string(bytes) + ".ini")).string();
        const std::string text = SkinLikeText(bytes);
        // Binary mode keeps the CRLF line ends as generated. The temporary stream closes at the
        // end of the statement, so the file is complete before a benchmark opens it.
        std::ofstream(path, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        return paths_.emplace(bytes, path).first->second;
    }

private:
    std::filesystem::path folder_;
    std::map<std::size_t, std::string> paths_;
};

// Its destructor runs after main returns, once the benchmarks have finished with the files.
BenchFiles files;

void CountBytes(benchmark::State& state, const std::string& path) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

// As a skin load reads a file it has not read before: the file read whole, parsed and its table
// built.
void SkinFileColdLoad(benchmark::State& state) {
    // Called before the timing loop, so making the file is not measured.
    const std::string& path = files.PathOfSize(static_cast<std::size_t>(state.range(0)));
    const std::u16string widePath(path.begin(), path.end());
    for (auto _ : state) {
        veneerkit::SkinContext context;
        if (!veneerkit::LoadModuleSkin(context, widePath))
            state.SkipWithError("the file could not be read");
        benchmark::DoNotOptimize(context.moduleSkin.sections().data());
    }
    CountBytes(state, path);
}

// user points to the caller's entry counter. inih takes a non-zero return as success; 0 would be
// reported as an error.
int CountEntry(void* user, const char*, const char*, const char*) {
    ++*static_cast<std::size_t*>(user);
    return 1;
}

// inih hands each entry to the callback and stores none, so this measures reading and scanning
// without the cost of building a table.
void InihParse(benchmark::State& state) {
    const std::string& path = files.PathOfSize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        std::size_t entries = 0;
        if (ini_parse(path.c_str(), CountEntry, &entries) != 0) state.SkipWithError("inih failed");
        benchmark::DoNotOptimize(entries);
    }
    CountBytes(state, path);
}

void SimpleIniLoadAndIterate(benchmark::State& state) {
    const std::string& path = files.PathOfSize(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        CSimpleIniW ini(false, true);
        if (ini.LoadFile(path.c_str()) < 0) state.SkipWithError("SimpleIni failed");
        std::size_t entries = 0;
        CSimpleIniW::TNamesDepend sections;
        ini.GetAllSections(sections);
        for (const auto& section : sections) {
            // The names come from this same ini object, so GetSection finds each one and its
            // pointer can be dereferenced.
            for (const auto& entry : *ini.GetSection(section.pItem)) {
                benchmark::DoNotOptimize(entry.second);
                ++entries;
            }
        }
        benchmark::DoNotOptimize(entries);
    }
    CountBytes(state, path);
}

void FileSizes(benchmark::internal::Benchmark* benchmark) {
    // The arguments become part of the benchmark names: 1 << 20 gives "SkinFileColdLoad/1048576",
    // the spelling that main's pairs use.
    benchmark->Arg(100 << 10)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
}

BENCHMARK(SkinFileColdLoad)->Apply(FileSizes);
BENCHMARK(InihParse)->Apply(FileSizes);
BENCHMARK(SimpleIniLoadAndIterate)->Apply(FileSizes);

}  // namespace

int main(int argc, char** argv) {
    // Each pair sets its first benchmark against its second, by full registered name, so a size
    // changed in FileSizes must be changed here too.
    return veneerkit::bench::RunWithRatios(
        argc, argv,
        {{"SkinFileColdLoad/1048576", "InihParse/1048576"},
         {"SkinFileColdLoad/10485760", "InihParse/10485760"},
         {"SkinFileColdLoad/1048576", "SimpleIniLoadAndIterate/1048576"}});
}
