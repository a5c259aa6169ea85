#include "skin/skin_loader.h"

#include <vector>

#include "platform/platform.h"
#include "ini/ini_reader.h"
#include "skin/normalize_name.h"
#include "theme/theme_catalogue.h"
#include "theme/theme_selection.h"

namespace veneerkit {

namespace {

// Sets each key of the entries in section, the last value of a key winning.
void FillSection(StringMap& section, const std::vector<IniEntry>& entries) {
    std::pmr::memory_resource* const arena = section.get_allocator().resource();
    for (const auto& [key, value] : entries) {
        const NormalizedName name(key);
        auto found = section.find(name.view());
        if (found == section.end()) section.emplace(SkinString(name.view(), arena), SkinString(value, arena));
        else found->second.assign(value);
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
        SectionMap loaded(&arena);
        StringMap loadedKeys(&arena);
        std::u16string_view name;
        std::vector<IniEntry> entries;
        while (reader.NextSection(name, entries)) {
            if (entries.empty()) continue;
            if (flatKeys != nullptr) {
                for (const auto& [key, value] : entries) {
                    const NormalizedName keyName(key);
                    if (loadedKeys.find(keyName.view()) == loadedKeys.end())
                        loadedKeys.emplace(SkinString(keyName.view(), &arena), SkinString(value, &arena));
                }
            }
            // The reader folds names as this does, so no two of its sections meet here.
            const NormalizedName sectionName(name);
            auto section = loaded.emplace(SkinString(sectionName.view(), &arena), StringMap(&arena)).first;
            FillSection(section->second, entries);
        }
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
