#include "skin/skin_loader.h"

#include <algorithm>
#include <vector>

#include "platform/platform.h"
#include "ini/ini_reader.h"
#include "skin/folded_order.h"
#include "skin/normalize_name.h"
#include "theme/theme_catalogue.h"
#include "theme/theme_selection.h"

namespace veneerkit {

namespace {

// A section read and filled, waiting for its place in the sorted map of sections.
struct PendingSection {
    FoldedName name;
    StringMap keys;
};

// The first value of a key in one section, and where that line came in the file.
struct FirstValue {
    FoldedName key;
    std::u16string_view value;
};

SkinString Normalized(std::u16string_view text, std::pmr::memory_resource* arena) {
    SkinString name(text, arena);
    std::transform(name.begin(), name.end(), name.begin(), LowerUnit);
    return name;
}

// Runs of equal folded names in sorted; calls take(first, last) with the first and last index of
// each run.
template <typename Take>
void ForEachRun(const std::vector<FoldedName>& sorted, Take take) {
    for (std::size_t run = 0; run < sorted.size();) {
        std::size_t end = run + 1;
        while (end < sorted.size() && FoldedEqual(sorted[run], sorted[end])) ++end;
        take(run, end - 1);
        run = end;
    }
}

// Fills keys with the section's entries, the last value of a key winning, and adds the first value
// of each of its keys to firstValues when that is given. Sorted first, so that the map is built
// from sorted input, at constant cost per key: inserting in file order would cost a search of the
// tree for each, which grows with the section and misses the cache in a large one.
void FillSection(const std::vector<IniEntry>& entries, std::size_t firstLine, std::vector<FoldedName>& sorted,
                 StringMap& keys, std::vector<FirstValue>* firstValues) {
    sorted.clear();
    for (std::size_t i = 0; i < entries.size(); ++i) sorted.push_back(MakeFoldedName(entries[i].first, i));
    std::sort(sorted.begin(), sorted.end(), FoldedLess);
    std::pmr::memory_resource* const arena = keys.get_allocator().resource();
    ForEachRun(sorted, [&](std::size_t first, std::size_t last) {
        const IniEntry& winner = entries[sorted[last].order];
        keys.emplace_hint(keys.end(), Normalized(winner.first, arena), SkinString(winner.second, arena));
        if (firstValues == nullptr) return;
        FoldedName key = sorted[first];
        const std::u16string_view value = entries[key.order].second;
        key.order += firstLine;
        firstValues->push_back({key, value});
    });
}

// The first value of each key across all sections: the one of the earliest line.
void FillFlatKeys(std::vector<FirstValue>& firstValues, StringMap& flatKeys) {
    std::sort(firstValues.begin(), firstValues.end(),
              [](const FirstValue& a, const FirstValue& b) { return FoldedLess(a.key, b.key); });
    std::pmr::memory_resource* const arena = flatKeys.get_allocator().resource();
    for (std::size_t i = 0; i < firstValues.size(); ++i) {
        if (i > 0 && FoldedEqual(firstValues[i - 1].key, firstValues[i].key)) continue;
        flatKeys.emplace_hint(flatKeys.end(), Normalized(firstValues[i].key.text, arena),
                              SkinString(firstValues[i].value, arena));
    }
}

// Reads every section of path into sections (the last value of a key wins within a section) and,
// when flatKeys is given, the first value of each key across all sections into it. Each name is
// read once: its repeats reach the same first section, so they change nothing. The new maps are
// built in a new generation of the arena that both draw from, and replace the old ones whole. 0
// when the file lists no section: nothing is changed then.
int LoadSkinFile(const std::u16string& path, SkinArena& arena, SectionMap& sections, StringMap* flatKeys) {
    IniReader reader;
    if (!reader.BeginSections(path)) return 0;
    arena.BeginGeneration();
    try {
        std::vector<PendingSection> pending;
        std::vector<FirstValue> firstValues;
        std::vector<FoldedName> sorted;
        std::u16string_view name;
        std::vector<IniEntry> entries;
        std::size_t lines = 0;
        pending.reserve(reader.SectionCount());
        while (reader.NextSection(name, entries)) {
            if (entries.empty()) continue;
            pending.push_back({MakeFoldedName(name, pending.size()), StringMap(&arena)});
            FillSection(entries, lines, sorted, pending.back().keys, flatKeys != nullptr ? &firstValues : nullptr);
            lines += entries.size();
        }
        StringMap loadedKeys(&arena);
        if (flatKeys != nullptr) FillFlatKeys(firstValues, loadedKeys);

        // The reader folds names as the maps do, so no two of its sections share a name here.
        sorted.clear();
        sorted.reserve(pending.size());
        for (const PendingSection& section : pending) sorted.push_back(section.name);
        std::sort(sorted.begin(), sorted.end(), FoldedLess);
        SectionMap loaded(&arena);
        for (const FoldedName& section : sorted)
            loaded.emplace_hint(loaded.end(), Normalized(section.text, &arena), std::move(pending[section.order].keys));

        // Equal arenas, so the swaps exchange the trees; the old ones go with loaded and loadedKeys.
        sections.swap(loaded);
        if (flatKeys != nullptr) flatKeys->swap(loadedKeys);
    } catch (...) {
        arena.DropNewestGeneration();
        throw;
    }
    arena.DropOlderGenerations();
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
    return LoadSkinFile(path, context.commonArena, context.commonSections, &context.flatKeys);
}

int LoadModuleSkin(SkinContext& context, const std::u16string& path) {
    return LoadSkinFile(path, context.moduleArena, context.moduleSections, nullptr);
}

}  // namespace veneerkit
