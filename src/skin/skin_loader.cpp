#include "skin/skin_loader.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "platform/platform.h"
#include "skin/ini_reader.h"
#include "skin/normalize_name.h"
#include "theme/theme_catalogue.h"
#include "theme/theme_selection.h"

namespace veneerkit {

namespace {

// Sets section to exactly the entries, the last value of a key winning. The section may still
// hold the entries of the previous load of the same file: nodes whose keys come again are
// updated in place, so an unchanged reload allocates nothing. Values are swapped, not copied,
// which leaves the entry strings to the reader for the next section.
void FillSection(StringMap& section, std::vector<IniEntry>& entries, std::vector<const void*>& kept) {
    kept.clear();
    const bool reusing = !section.empty();
    for (auto& [key, value] : entries) {
        auto found = section.find(key);
        if (found == section.end()) found = section.emplace(key, std::u16string()).first;
        found->second.swap(value);
        if (reusing) kept.push_back(&*found);
    }
    if (!reusing) return;
    std::sort(kept.begin(), kept.end());
    kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    if (kept.size() == section.size()) return;
    for (auto entry = section.begin(); entry != section.end();) {
        const bool keep = std::binary_search(kept.begin(), kept.end(), static_cast<const void*>(&*entry));
        entry = keep ? std::next(entry) : section.erase(entry);
    }
}

// Reads every section of path into sections (the last value of a key wins within a section, a
// repeated section replaces the earlier one) and, when flatKeys is given, the first value of each
// key across all sections into it. 0 when the file lists no section: nothing is changed then.
int LoadSkinFile(const std::u16string& path, SectionMap& sections, StringMap* flatKeys) {
    IniReader reader;
    std::vector<std::u16string> names;
    if (reader.ReadSectionNames(path, names) == 0) return 0;
    if (flatKeys != nullptr) flatKeys->clear();
    SectionMap previous;
    previous.swap(sections);
    std::vector<IniEntry> entries;
    std::vector<const void*> kept;
    for (std::u16string& name : names) {
        if (reader.ReadSectionEntries(name, path, entries) == 0) continue;
        for (auto& [key, value] : entries) {
            NormalizeInPlace(key);
            if (flatKeys != nullptr) flatKeys->try_emplace(key, value);
        }
        NormalizeInPlace(name);
        // A name that repeats in this load replaces what its earlier section set.
        auto node = previous.extract(name);
        if (!node.empty()) {
            FillSection(node.mapped(), entries, kept);
            auto result = sections.insert(std::move(node));
            if (!result.inserted) result.position->second = std::move(result.node.mapped());
        } else {
            auto [position, inserted] = sections.try_emplace(name);
            if (!inserted) position->second.clear();
            FillSection(position->second, entries, kept);
        }
    }
    return 1;
}

}  // namespace

std::u16string GetCommonFolder(SkinContext& context) {
    return GetCurrentThemeFolder(context) + u"common" + platform::PathSeparator();
}

std::u16string GetModuleFolder(SkinContext& context) {
    return GetCurrentThemeFolder(context) + context.moduleName + platform::PathSeparator();
}

int LoadSkins(SkinContext& context, std::u16string_view name) {
    context.moduleName = name;
    GetCurrentThemeName(context, 1);
    if (LoadCommonSkin(context, GetCommonFolder(context) + u"skin.ini") == 0) return 0;
    return LoadModuleSkin(context, GetModuleFolder(context) + u"skin.ini");
}

int LoadCommonSkin(SkinContext& context, const std::u16string& path) {
    return LoadSkinFile(path, context.commonSections, &context.flatKeys);
}

int LoadModuleSkin(SkinContext& context, const std::u16string& path) {
    return LoadSkinFile(path, context.moduleSections, nullptr);
}

}  // namespace veneerkit
