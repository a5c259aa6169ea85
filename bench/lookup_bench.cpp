// What a host's queries and skin reloads cost on a theme of realistic size (a 1 MiB common skin
// file, a 100 KiB module skin file), beside the floor of the map searches they are built on and
// beside SimpleIni, what a host would use instead.
#include <benchmark/benchmark.h>

#define SI_CONVERT_ICU
#include <SimpleIni.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "color/color_query.h"
#include "generated_skin.h"
#include "ratio_reporter.h"
#include "skin/normalize_name.h"
#include "skin/option_lookup.h"
#include "skin/skin_context.h"
#include "skin/skin_loader.h"
#include "theme/theme_catalogue.h"

namespace {

using namespace veneerkit;
namespace fs = std::filesystem;

constexpr std::size_t kCommonBytes = 1 << 20;
constexpr std::size_t kModuleBytes = 100 << 10;
// Must stay the name of the folder that BenchTheme writes the module's skin file into.
constexpr char16_t kModuleName[] = u"bench";

// Each byte becomes one UTF-16 unit, which is right for ASCII text only.
std::u16string Widened(const std::string& ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

// An ofstream does not create folders, so the parents are made first. The temporary stream closes
// at the end of its statement, so the file is complete on return.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// One theme, "Bench", in a skins folder of its own under the temp folder.
class BenchTheme {
public:
    // The process id keeps runs at the same time apart. Both files are written before
    // SetSkinsFolder, so the library is never pointed at a half-made theme.
    BenchTheme()
        : root_(fs::temp_directory_path() /
                ("veneerkit-lookup-bench-" + std::to_string(::getpid()))) {
        const fs::path theme = root_ / "skins" / "Bench";
        common_ = bench::GenerateSkin(kCommonBytes, "[Skin]\r\nDescription=Bench\r\n\r\n");
        module_ = bench::GenerateSkin(kModuleBytes);
        WriteText(theme / "common" / "skin.ini", common_.text);
        WriteText(theme / "bench" / "skin.ini", module_.text);
        SetSkinsFolder((root_ / "skins").u16string());
    }
    // The library's folder setting is cleared before the files go, so it does not name a deleted
    // folder. The error_code keeps a failed removal from throwing out of the destructor.
    ~BenchTheme() {
        SetSkinsFolder({});
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // A copy's destructor would delete the folder that the other object still uses.
    BenchTheme(const BenchTheme&) = delete;
    BenchTheme& operator=(const BenchTheme&) = delete;

    std::size_t commonSectionCount() const { return common_.sectionCount; }
    std::size_t moduleSectionCount() const { return module_.sectionCount; }
    // These two paths repeat the layout that the constructor writes and must change with it.
    std::string commonPath() const { return (root_ / "skins/Bench/common/skin.ini").string(); }
    std::string modulePath() const { return (root_ / "skins/Bench/bench/skin.ini").string(); }
    // Writes both files again as they were: a new version, which a load must read whole.
    void Rewrite() const {
        WriteText(commonPath(), common_.text);
        WriteText(modulePath(), module_.text);
    }

private:
    fs::path root_;
    // The texts are kept for the object's whole life because Rewrite writes them out again.
    bench::GeneratedSkin common_;
    bench::GeneratedSkin module_;
};

// A query as a host writes it (mixed case) and as the maps hold it (lower-cased).
struct Query {
    std::u16string section;
    std::u16string key;
    std::u16string lowerSection;
    std::u16string lowerKey;
};

// Normalises the names once, up front, so the searches that use the lowered forms pay nothing for
// it while timed. The key may be empty when only the section is wanted.
Query MakeQuery(const std::string& section, const std::string& key) {
    return {Widened(section), Widened(key), NormalizeName(Widened(section)),
            NormalizeName(Widened(key))};
}

// The name becomes the suffix of the benchmark names, and the registered benchmarks hold
// references to these objects, so they must stay where they are once registered.
struct LookupCase {
    const char* name;
    Query query;
    bool simpleIniCanAnswer;  // SimpleIni has no search by key alone
};

// Everything the benchmarks share, built once: the theme on disk, a module's context loaded from
// it, the same files in SimpleIni, and one map of every module entry for the one-search floor.
struct Fixture {
    // Declared first on purpose: its constructor writes the files and sets the skins folder before
    // the Fixture constructor loads anything, and it is destroyed after the other members.
    BenchTheme theme;
    SkinContext context;
    // True only when LoadSkins and both SimpleIni loads succeeded; the benchmarks check it through
    // Ready.
    bool loaded = false;
    std::u16string commonSkinPath;
    std::u16string moduleSkinPath;
    // The true makes SimpleIni read the file as UTF-8.
    CSimpleIniW moduleIni{true};
    CSimpleIniW commonIni{true};
    std::map<std::u16string, std::u16string, std::less<>>
        moduleEntries;  // "section\key", lower-cased
    std::unordered_map<std::u16string, std::u16string> hashedModuleEntries;  // the same, hashed
    std::vector<LookupCase> cases;
    Query rectangleSection;
    Query colorQuery;

    Fixture() {
        loaded = LoadSkins(context, kModuleName);
        commonSkinPath = GetCommonFolder(context) + u"skin.ini";
        moduleSkinPath = GetModuleFolder(context) + u"skin.ini";
        if (moduleIni.LoadFile(theme.modulePath().c_str()) < 0 ||
            commonIni.LoadFile(theme.commonPath().c_str()) < 0)
            loaded = false;
        // Flattens the two-level table into one map, joining names as in "toolbar\fontname".
        // emplace keeps the first value if a joined name comes twice.
        for (const SkinTable::Section& section : context.moduleSkin.sections())
            for (const SkinTable::Key& key : section)
                moduleEntries.emplace(
                    std::u16string(section.name) + u'\\' + std::u16string(key.name()), key.value());
        // Copied from the ordered map, so both one-search floors look through the same entries.
        hashedModuleEntries.insert(moduleEntries.begin(), moduleEntries.end());

        const std::size_t moduleSections = theme.moduleSectionCount();
        // Picks a section halfway through those that only the common file has, counting on both
        // files numbering their sections alike. With 1,000 module and 10,000 common sections it is
        // 1,000 + 9,000 / 2 = 5,500. The common file must have more sections than the module's, or
        // the unsigned subtraction wraps round.
        const std::size_t commonOnly =
            moduleSections + (theme.commonSectionCount() - moduleSections) / 2;
        const std::string inModule = bench::GeneratedSectionName(moduleSections / 2);
        // The cases go from the first search that can answer to none at all. The module hit must
        // stay first: OneMapFind and UnorderedMapFind take cases.front().
        cases = {
            {"module hit", MakeQuery(inModule, "Image"), true},
            {"common section fallback", MakeQuery(bench::GeneratedSectionName(commonOnly), "Image"),
             true},
            {"key-only fallback", MakeQuery("Toolbar", "FontName"), false},
            {"miss", MakeQuery("Toolbar", "Shadow"), true},
        };
        // The key is left empty because the rectangle benchmarks use only the section and bring
        // their own four keys.
        rectangleSection = MakeQuery(inModule, "");
        colorQuery = MakeQuery(inModule, "TextColor");
    }
};

// Builds the fixture on the first call, which main makes before registering anything, so no
// benchmark's time includes it. It is destroyed at process exit, which removes the theme's folder.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

// Finds the section, then the key inside it; null when either is absent. Both names must already
// be lower-cased, since nothing is folded here.
const SkinTable::Key* FindInSections(const SkinTable& table, const std::u16string& section,
                                     const std::u16string& key) {
    const SkinTable::Section* inner = table.FindSection(section);
    return inner == nullptr ? nullptr : inner->Find(key);
}

// The searches LookupOption makes (useCommon 1) on names already lower-cased, with nothing copied:
// what normalising the names and filling the result slot add to.
const SkinTable::Key* SearchPreLowered(const SkinContext& context, const Query& query) {
    const SkinTable::Key* found =
        FindInSections(context.moduleSkin, query.lowerSection, query.lowerKey);
    // A key that is present but empty does not end the search; the common file is asked next.
    if (found != nullptr && !found->value().empty()) return found;
    found = FindInSections(context.commonSkin, query.lowerSection, query.lowerKey);
    if (found != nullptr && !found->value().empty()) return found;
    // The last resort ignores the section and looks in the common skin only. Its result is
    // returned as it comes, null included, without the test for an empty value made above.
    return context.commonSkin.FindKeyAlone(query.lowerKey);
}

// A host on SimpleIni asks its module file, then the common one.
const char16_t* SimpleIniValue(Fixture& fixture, const Query& query) {
    // The null default tells a missing key from a present one, and an empty value falls through to
    // the common file too, as in SearchPreLowered. Names go in as the host writes them, because
    // CSimpleIniW compares without regard to case. The text returned belongs to the ini objects.
    const char16_t* value =
        fixture.moduleIni.GetValue(query.section.c_str(), query.key.c_str(), nullptr);
    if (value == nullptr || *value == u'\0')
        value = fixture.commonIni.GetValue(query.section.c_str(), query.key.c_str(), nullptr);
    return value != nullptr && *value != u'\0' ? value : u"none";
}

// On false the benchmark is already marked as skipped, and the caller must return before its
// timing loop.
bool Ready(benchmark::State& state) {
    if (!Shared().loaded) state.SkipWithError("the generated theme did not load");
    return Shared().loaded == 1;
}

void OneMapFind(benchmark::State& state) {
    if (!Ready(state)) return;
    Fixture& fixture = Shared();
    const Query& query = fixture.cases.front().query;
    // Joined before the loop, so only the find is timed.
    const std::u16string key = query.lowerSection + u'\\' + query.lowerKey;
    for (auto _ : state) benchmark::DoNotOptimize(fixture.moduleEntries.find(key));
    // Reported beside the time because the number of comparisons in a std::map search grows with
    // the logarithm of this count.
    state.counters["entries"] = static_cast<double>(fixture.moduleEntries.size());
}

// The floor a hash table sets: one find of a key folded beforehand, as no host query comes.
void UnorderedMapFind(benchmark::State& state) {
    if (!Ready(state)) return;
    Fixture& fixture = Shared();
    const Query& query = fixture.cases.front().query;
    // The same key as in OneMapFind, so the two differ only in the container; here each find has
    // to hash the joined text.
    const std::u16string key = query.lowerSection + u'\\' + query.lowerKey;
    for (auto _ : state) benchmark::DoNotOptimize(fixture.hashedModuleEntries.find(key));
}

// Registers three benchmarks for a case, or two when SimpleIni cannot answer it, so the four cases
// make eleven. The lambdas capture lookup by reference and run long after this function returns:
// it must be an element of the shared fixture's cases, and that vector must not change afterwards.
void RegisterLookupCase(const LookupCase& lookup) {
    const std::string suffix = std::string("/") + lookup.name;
    benchmark::RegisterBenchmark(("LookupOption" + suffix).c_str(), [&lookup](
                                                                        benchmark::State& state) {
        if (!Ready(state)) return;
        SkinContext& context = Shared().context;
        for (auto _ : state)
            benchmark::DoNotOptimize(
                LookupOption(context, lookup.query.section, lookup.query.key, u"none", 1).data());
    });
    benchmark::RegisterBenchmark(
        ("PreLoweredSearches" + suffix).c_str(), [&lookup](benchmark::State& state) {
            if (!Ready(state)) return;
            const SkinContext& context = Shared().context;
            for (auto _ : state) benchmark::DoNotOptimize(SearchPreLowered(context, lookup.query));
        });
    if (!lookup.simpleIniCanAnswer) return;
    benchmark::RegisterBenchmark(
        ("SimpleIniGetValue" + suffix).c_str(), [&lookup](benchmark::State& state) {
            if (!Ready(state)) return;
            Fixture& fixture = Shared();
            for (auto _ : state) benchmark::DoNotOptimize(SimpleIniValue(fixture, lookup.query));
        });
}

// Asks for TextColor in a section from the middle of the module's file, with the names in the
// host's mixed case.
void LookupColorHit(benchmark::State& state) {
    if (!Ready(state)) return;
    Fixture& fixture = Shared();
    const Query& query = fixture.colorQuery;
    for (auto _ : state)
        benchmark::DoNotOptimize(LookupColor(fixture.context, query.section, query.key, 0, 1));
}

// Finds the same entry's text without making a colour of it, so what LookupColor costs beyond the
// searches shows in the difference.
void PreLoweredColorSearches(benchmark::State& state) {
    if (!Ready(state)) return;
    Fixture& fixture = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(SearchPreLowered(fixture.context, fixture.colorQuery));
}

// Stops at the text as well: a host would still have to turn it into a colour.
void SimpleIniColorValue(benchmark::State& state) {
    if (!Ready(state)) return;
    Fixture& fixture = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(SimpleIniValue(fixture, fixture.colorQuery));
}

// The lower-case list goes straight to the table search, the mixed-case one to SimpleIni. Both
// must name the same four keys for the times to be comparable.
const std::u16string kRectangleKeys[] = {u"left", u"top", u"width", u"height"};
const std::u16string kHostRectangleKeys[] = {u"Left", u"Top", u"Width", u"Height"};

// One iteration is one call for a whole rectangle, so it compares with four single-key searches in
// the two benchmarks below.
void LookupControlRectangleHit(benchmark::State& state) {
    if (!Ready(state)) return;
    Fixture& fixture = Shared();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            LookupControlRectangle(fixture.context, fixture.rectangleSection.section, 1));
}

// Searches the module skin only. FindInSections looks the section up again for each key, so an
// iteration makes four section searches and four key searches.
void PreLoweredRectangleSearches(benchmark::State& state) {
    if (!Ready(state)) return;
    Fixture& fixture = Shared();
    const std::u16string& section = fixture.rectangleSection.lowerSection;
    for (auto _ : state)
        for (const std::u16string& key : kRectangleKeys)
            benchmark::DoNotOptimize(FindInSections(fixture.context.moduleSkin, section, key));
}

// GetLongValue also converts the text to a number, giving 0 for a missing key, and only the module
// file is asked.
void SimpleIniRectangle(benchmark::State& state) {
    if (!Ready(state)) return;
    Fixture& fixture = Shared();
    const std::u16string& section = fixture.rectangleSection.section;
    for (auto _ : state)
        for (const std::u16string& key : kHostRectangleKeys)
            benchmark::DoNotOptimize(
                fixture.moduleIni.GetLongValue(section.c_str(), key.c_str(), 0));
}

// Loads again into the shared context while the files stay untouched between iterations, unlike
// FirstLoadSkins, which rewrites them each time.
void InitializeSkinsLoad(benchmark::State& state) {
    if (!Ready(state)) return;
    SkinContext& context = Shared().context;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadSkins(context, kModuleName));
    }
}

// A load of both files as they are first read: each written again, untimed, before it.
void FirstLoadSkins(benchmark::State& state) {
    if (!Ready(state)) return;
    Fixture& fixture = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        fixture.theme.Rewrite();
        state.ResumeTiming();
        // Rewrite puts back the same bytes, so reloading the shared context does not change what
        // the other benchmarks look up.
        benchmark::DoNotOptimize(LoadSkins(fixture.context, kModuleName));
    }
}

void SimpleIniLoadBothFiles(benchmark::State& state) {
    if (!Ready(state)) return;
    Fixture& fixture = Shared();
    for (auto _ : state) {
        // New objects in each iteration, so no parsed data carries over; building and freeing them
        // is part of the time.
        CSimpleIniW common(true);
        CSimpleIniW module(true);
        benchmark::DoNotOptimize(common.LoadFile(fixture.theme.commonPath().c_str()));
        benchmark::DoNotOptimize(module.LoadFile(fixture.theme.modulePath().c_str()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    Fixture& fixture = Shared();
    // Ends with 1 before anything is registered, so a broken setup shows as a failed run and not
    // as a list of skipped benchmarks.
    if (fixture.loaded != 1) {
        std::cerr << "lookup_bench: the generated theme did not load\n";
        return 1;
    }
    // Registered at run time because the lookup cases exist only once the fixture has been built.
    benchmark::RegisterBenchmark("OneMapFind/pre-lowered key", OneMapFind);
    benchmark::RegisterBenchmark("UnorderedMapFind/pre-folded key", UnorderedMapFind);
    for (const LookupCase& lookup : fixture.cases) RegisterLookupCase(lookup);
    benchmark::RegisterBenchmark("LookupColor/module hit", LookupColorHit);
    benchmark::RegisterBenchmark("PreLoweredSearches/color", PreLoweredColorSearches);
    benchmark::RegisterBenchmark("SimpleIniGetValue/color", SimpleIniColorValue);
    benchmark::RegisterBenchmark("LookupControlRectangle/module hit", LookupControlRectangleHit);
    benchmark::RegisterBenchmark("PreLoweredSearches/rectangle", PreLoweredRectangleSearches);
    benchmark::RegisterBenchmark("SimpleIniGetLongValue/rectangle", SimpleIniRectangle);
    benchmark::RegisterBenchmark("LoadSkins", InitializeSkinsLoad)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("LoadSkins/first load", FirstLoadSkins)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SimpleIniLoadBothFiles", SimpleIniLoadBothFiles)
        ->Unit(benchmark::kMillisecond);
    // Each pair sets its first benchmark against its second. The names must match the registered
    // ones exactly, including the suffixes that RegisterLookupCase adds from the case names.
    return bench::RunWithRatios(
        argc, argv,
        {{"LoadSkins", "SimpleIniLoadBothFiles"},
         {"LoadSkins", "LoadSkins/first load"},
         {"LookupOption/module hit", "SimpleIniGetValue/module hit"},
         {"LookupOption/module hit", "OneMapFind/pre-lowered key"},
         {"LookupOption/module hit", "UnorderedMapFind/pre-folded key"},
         {"LookupColor/module hit", "SimpleIniGetValue/color"},
         {"LookupControlRectangle/module hit", "SimpleIniGetLongValue/rectangle"}});
}
