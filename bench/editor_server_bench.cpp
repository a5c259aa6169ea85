// The editor server on a module file of 1 and 4 MB: the diagnostics the server publishes after
// an edit of one character (lint over the whole text), and a completion of the keys at a line
// in its middle. A theme's module of 1 MB is far past any real one; the goals there are 100 ms for
// the diagnostics and 20 ms for a completion. The time must grow as the file does, so each 4 MB /
// 1 MB ratio, printed last, stays near 4 for the diagnostics, and near 1 for a completion, which
// reads the lines above the cursor up to its section's header.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "editor_server/file_uri.h"
#include "editor_server/json_rpc.h"
#include "editor_server/language_server.h"
#include "ratio_reporter.h"
#include "temp_folder.h"

namespace {

constexpr std::size_t kMegabyte = 1000 * 1000;
constexpr std::size_t kSizes[] = {1 * kMegabyte, 4 * kMegabyte - 1000};

std::string Name(const char* what, std::size_t size) {
    return std::string(what) + "/" + std::to_string((size + kMegabyte / 2) / kMegabyte) + "MB";
}

// A skins folder with the example schema, and a theme whose main module is panels of the keys a
// host reads, until the file has the size.
struct BenchTheme {
    explicit BenchTheme(std::size_t size) {
        const std::filesystem::path skins = folder.path() / "skins";
        std::filesystem::create_directories(skins);
        std::filesystem::copy_file(VENEERKIT_EXAMPLE_SCHEMA, skins / "theme-schema.json");
        veneerkit::test::WriteFile(skins / "bench" / "common" / "skin.ini",
                                   "[Skin]\nDescription=Bench\n[Colors]\nBackground=#F0F0F0\n"
                                   "Text=#202020\nAccent=#0078D7\n[Fonts]\nFontName=Tahoma\n"
                                   "FontSize=9\n");
        veneerkit::test::WriteFile(skins / "bench" / "main" / "images" / "button.png", "png");
        text = "[MainWindow]\nTitle=Bench\n";
        for (std::size_t index = 0; text.size() < size; ++index) {
            text += "[Toolbar]\nLeft=" + std::to_string(index % 1000) +
                    "\nTop=0\nWidth=800\nHeight=32\nBackground=240,240,240\n"
                    "ButtonImage=images\\button.png\nFontSize=9\n";
            if (index % 100 == 0) text += "; panel " + std::to_string(index) + "\n";
        }
        file = skins / "bench" / "main" / "skin.ini";
        veneerkit::test::WriteFile(file, text);
        uri = veneerkit::tool::FileUriOf(file.u16string());
    }

    veneerkit::test::TempFolder folder;
    std::filesystem::path file;
    std::string text;
    std::string uri;
};

// A server with the theme's module file open.
struct OpenServer {
    explicit OpenServer(const BenchTheme& theme) : server({}) {
        using veneerkit::tool::Json;
        Send(Json{
            {"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", Json::object()}});
        Send(Json{{"jsonrpc", "2.0"},
                  {"method", "textDocument/didOpen"},
                  {"params",
                   {{"textDocument",
                     {{"uri", theme.uri},
                      {"languageId", "ini"},
                      {"version", 1},
                      {"text", theme.text}}}}}});
    }
    std::size_t Send(const veneerkit::tool::Json& message) {
        out.clear();
        server.Receive(message.dump(), out);
        std::size_t bytes = 0;
        for (const std::string& text : out) bytes += text.size();
        return bytes;
    }

    veneerkit::tool::LanguageServer server;
    std::vector<std::string> out;
};

veneerkit::tool::Json Position(std::size_t line, std::size_t character) {
    return {{"line", line}, {"character", character}};
}

void DiagnosticsAfterChange(benchmark::State& state, std::size_t size) {
    const BenchTheme theme(size);
    OpenServer open(theme);
    // Typing and deleting one letter of the title, by turns.
    int version = 1;
    for (auto _ : state) {
        const bool typing = version % 2 == 1;
        veneerkit::tool::Json change;
        change["range"]["start"] = Position(1, 6);
        change["range"]["end"] = Position(1, typing ? 6 : 7);
        change["text"] = typing ? "x" : "";
        const veneerkit::tool::Json message = {
            {"jsonrpc", "2.0"},
            {"method", "textDocument/didChange"},
            {"params",
             {{"textDocument", {{"uri", theme.uri}, {"version", ++version}}},
              {"contentChanges", veneerkit::tool::Json::array({change})}}}};
        benchmark::DoNotOptimize(open.Send(message));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * theme.text.size()));
}

void CompletionOfKeys(benchmark::State& state, std::size_t size) {
    const BenchTheme theme(size);
    OpenServer open(theme);
    const std::size_t middle =
        static_cast<std::size_t>(std::count(theme.text.begin(), theme.text.end(), '\n')) / 2;
    const veneerkit::tool::Json request = {
        {"jsonrpc", "2.0"},
        {"id", 2},
        {"method", "textDocument/completion"},
        {"params", {{"textDocument", {{"uri", theme.uri}}}, {"position", Position(middle, 0)}}}};
    for (auto _ : state) benchmark::DoNotOptimize(open.Send(request));
}

}  // namespace

int main(int argc, char** argv) {
    for (const std::size_t size : kSizes) {
        benchmark::RegisterBenchmark(Name("DiagnosticsAfterChange", size).c_str(),
                                     DiagnosticsAfterChange, size)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(Name("CompletionOfKeys", size).c_str(), CompletionOfKeys, size)
            ->Unit(benchmark::kMillisecond);
    }
    return veneerkit::bench::RunWithRatios(
        argc, argv,
        {{Name("DiagnosticsAfterChange", kSizes[1]), Name("DiagnosticsAfterChange", kSizes[0])},
         {Name("CompletionOfKeys", kSizes[1]), Name("CompletionOfKeys", kSizes[0])}});
}
