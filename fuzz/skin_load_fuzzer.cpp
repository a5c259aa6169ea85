// A whole skin load from a fuzzed pair of skin files, then every lookup on what was loaded and on
// sections and keys that the input names.
//
// Input: the common skin.ini, a line "--8<--", the module's skin.ini, another "--8<--" line, then
// lookups, one a line, as "section<TAB>key" (UTF-8).
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "color/color_query.h"
#include "fuzz_input_file.h"
#include "skin/normalize_name.h"
#include "skin/option_lookup.h"
#include "skin/skin_context.h"
#include "skin/skin_loader.h"
#include "theme/theme_catalogue.h"

namespace {

using namespace veneerkit;

void Check(bool condition) {
    if (!condition) std::abort();
}

constexpr std::string_view kCut = "\n--8<--\n";

std::string_view TakePart(std::string_view& input) {
    const std::size_t cut = input.find(kCut);
    const std::string_view part = input.substr(0, cut);
    input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + kCut.size());
    return part;
}

// Bytes as units one for one, so that any byte (NUL and high ones too) reaches the lookups.
std::u16string Units(std::string_view bytes) {
    return std::u16string(bytes.begin(), bytes.end());
}

void LookUpEverything(SkinContext& context, std::u16string_view section, std::u16string_view key) {
    for (const int useCommon : {0, 1}) {
        const std::u16string_view option =
            LookupOption(context, section, key, u"fallback", useCommon);
        Check(!option.empty());
        LookupSkinFile(context, section, key, u"", useCommon);
        LookupInteger(context, section, key, -1, useCommon);
        LookupControlRectangle(context, section, useCommon);
        LookupColor(context, section, key, 0x123456, useCommon);
    }
}

void ListKeys(SkinContext& context, std::u16string_view section) {
    ListSectionKeys(context, section, u",", u"");
    ListSectionKeys(context, section, {}, u"none");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string skins = veneerkit::fuzz::ScratchFolder() + "/skins/";
    static const bool chosen = [] {
        SetSkinsFolder(std::u16string(skins.begin(), skins.end()));
        return true;
    }();
    (void)chosen;

    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view common = TakePart(input);
    const std::string_view module = TakePart(input);
    // The theme must be found for the module file to be read at all, so its name comes first;
    // the fuzzed text may still add sections of the same name.
    veneerkit::fuzz::WriteBytes(skins + "Fuzz/common/skin.ini",
                                "[Skin]\nDescription=Fuzz\n" + std::string(common));
    veneerkit::fuzz::WriteBytes(skins + "Fuzz/main/skin.ini", module);

    SkinContext context;
    LoadSkins(context, u"main");

    // A lookup costs time linear in its names, a key list linear in its section: a few keys of
    // each loaded section, and each section's list once, keep the harness linear in its input.
    std::vector<std::pair<std::u16string, std::u16string>> queries;
    for (const SkinTable* table : {&context.moduleSkin, &context.commonSkin})
        for (const SkinTable::Section& section : table->sections()) {
            const SkinTable::Key* key = section.begin();
            for (int taken = 0; taken < 4 && key != section.end() && queries.size() < 64;
                 ++taken, ++key)
                queries.emplace_back(section.name, key->name());
        }
    while (!input.empty() && queries.size() < 128) {
        const std::string_view line = input.substr(0, input.find('\n'));
        input.remove_prefix(std::min(line.size() + 1, input.size()));
        const std::size_t tab = line.find('\t');
        queries.emplace_back(Units(line.substr(0, tab)), tab == std::string_view::npos
                                                             ? std::u16string()
                                                             : Units(line.substr(tab + 1)));
    }
    queries.emplace_back();
    std::set<std::u16string> listed;
    for (const auto& [section, key] : queries) {
        LookUpEverything(context, section, key);
        if (listed.insert(NormalizeName(section)).second) ListKeys(context, section);
    }
    return 0;
}
