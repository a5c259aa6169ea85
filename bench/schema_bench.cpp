// Reading a theme schema of 1 and 4 MB, inferring one (schema --from) from a theme of 1 and 4 MB
// of keys in one section, and linting a theme of that size whose every key is a near miss against
// a schema of that size, and one of that size whose every line is a structural mistake: the time
// must grow as the input does, so each 4 MB / 1 MB ratio, printed last, stays near 4.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "checks/theme_lint.h"
#include "checks/theme_schema.h"
#include "ratio_reporter.h"
#include "temp_folder.h"

namespace {

// Under the tool's 4 MiB limit for a schema and for a skin file.
constexpr std::size_t kMegabyte = 1000 * 1000;
constexpr std::size_t kSizes[] = {1 * kMegabyte, 4 * kMegabyte};

std::string Name(const char* what, std::size_t size) {
    return std::string(what) + "/" + std::to_string(size / kMegabyte) + "MB";
}

std::string SchemaOf(std::size_t size) {
    std::string text = R"({"format": "veneerkit-theme-schema", "version": 1, "modules": {"main": )"
                       R"({"sections": {"Window": {"keys": {)";
    for (std::size_t index = 0; text.size() < size; ++index)
        text += (index == 0 ? "\"Key" : ",\"Key") + std::to_string(index) +
                R"(": {"kind": "integer", "min": 0})";
    return text + "}}}}}}";
}

void ReadSchema(benchmark::State& state, std::size_t size) {
    const std::string text = SchemaOf(size);
    for (auto _ : state)
        benchmark::DoNotOptimize(veneerkit::tool::ParseThemeSchema(text).modules.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

// A theme of one section of keys named prefix and a number, in a folder of the bench's own.
struct ThemeOfKeys {
    ThemeOfKeys(std::size_t size, const char* prefix) {
        text = "[Skin]\nDescription=Bench\n[Window]\n";
        for (std::size_t index = 0; text.size() < size; ++index)
            text += prefix + std::to_string(index) + "=" + std::to_string(index % 1000) + "\n";
        veneerkit::test::WriteFile(folder.path() / "Bench" / "common" / "skin.ini", text);
    }
    veneerkit::tool::ThemeFolder theme() const {
        return {(folder.path() / "Bench").u16string(), u"Bench"};
    }
    veneerkit::test::TempFolder folder;
    std::string text;
};

void InferSchema(benchmark::State& state, std::size_t size) {
    const ThemeOfKeys bench(size, "Key");
    const std::string& text = bench.text;
    const veneerkit::tool::ThemeFolder theme = bench.theme();
    for (auto _ : state) {
        const std::string json =
            veneerkit::tool::ThemeSchemaJson(veneerkit::tool::InferThemeSchema({theme}));
        benchmark::DoNotOptimize(json.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

void LintAgainstSchema(benchmark::State& state, std::size_t size) {
    std::string schemaText = SchemaOf(size);
    // The schema's module becomes the common file's, so that every key of the theme is looked up.
    schemaText.replace(schemaText.find("\"main\""), 6, "\"common\"");
    const veneerkit::tool::ThemeSchema schema = veneerkit::tool::ParseThemeSchema(schemaText);
    const ThemeOfKeys bench(size, "Kez");
    for (auto _ : state) {
        veneerkit::tool::LintReport report;
        veneerkit::tool::LintTheme(bench.theme(), report, &schema);
        benchmark::DoNotOptimize(report.findings.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bench.text.size()));
}

// Every line a structural mistake: unclosed headers and sections a typo away, each setting keys
// the schema requires, so that each settles findings of its own.
void LintStructuralMistakes(benchmark::State& state, std::size_t size) {
    const veneerkit::tool::ThemeSchema schema = veneerkit::tool::ParseThemeSchema(
        R"({"format": "veneerkit-theme-schema", "version": 1, "modules": {"main": {"sections": {)"
        R"("Toolbar": {"keys": {"Height": {"kind": "integer", "required": true}}},)"
        R"("Button": {"keys": {"Label": {"kind": "text", "required": true}}}}}}})");
    veneerkit::test::TempFolder folder;
    veneerkit::test::WriteFile(folder.path() / "Bench" / "common" / "skin.ini",
                               "[Skin]\nDescription=Bench\n");
    std::string text = "[Toolbar]\n";
    for (std::size_t index = 0; text.size() < size; ++index)
        text += "[Button" + std::to_string(index) + "\nLabel=x\n[Tolbar" + std::to_string(index) +
                "]\nHeight=3\n";
    veneerkit::test::WriteFile(folder.path() / "Bench" / "main" / "skin.ini", text);
    const veneerkit::tool::ThemeFolder theme{(folder.path() / "Bench").u16string(), u"Bench"};
    for (auto _ : state) {
        veneerkit::tool::LintReport report;
        veneerkit::tool::LintTheme(theme, report, &schema);
        benchmark::DoNotOptimize(report.findings.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}

}  // namespace

int main(int argc, char** argv) {
    for (const std::size_t size : kSizes) {
        benchmark::RegisterBenchmark(Name("ReadSchema", size).c_str(), ReadSchema, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("InferSchema", size).c_str(), InferSchema, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("LintAgainstSchema", size).c_str(), LintAgainstSchema,
                                     size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("LintStructuralMistakes", size).c_str(),
                                     LintStructuralMistakes, size)
            ->Unit(benchmark::kMillisecond);
    }
    return veneerkit::bench::RunWithRatios(
        argc, argv,
        {{Name("ReadSchema", kSizes[1]), Name("ReadSchema", kSizes[0])},
         {Name("InferSchema", kSizes[1]), Name("InferSchema", kSizes[0])},
         {Name("LintAgainstSchema", kSizes[1]), Name("LintAgainstSchema", kSizes[0])},
         {Name("LintStructuralMistakes", kSizes[1]), Name("LintStructuralMistakes", kSizes[0])}});
}
