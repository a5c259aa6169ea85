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
        auto found = section.find(key);
        if (found == section.end()) section.emplace(SkinString(key, arena), SkinString(value, arena));
        else found->second.assign(value);
    }
}

// Reads every section of path into sections (the last value of a key wins within a section, a
// repeated section replaces the earlier one) and, when flatKeys is given, the first value of each
// key across all sections into it. The new maps are built in a new generation of the arena that
// both draw from, and replace the old ones whole. 0 when the file lists no section: nothing is
// changed then.
int LoadSkinFile(const std::u16string& path, SkinArena& arena, SectionMap& sections, StringMap* flatKeys) {
    IniReader reader;
    std::vector<std::u16string> names;
    if (reader.ReadSectionNames(path, names) == 0) return 0;
    arena.BeginGeneration();
    try {
        SectionMap loaded(&arena);
        StringMap loadedKeys(&arena);
        std::vector<IniEntry> entries;
        for (std::u16string& name : names) {
            if (reader.ReadSectionEntries(name, path, entries) == 0) continue;
            for (auto& [key, value] : entries) {
                NormalizeInPlace(key);
                if (flatKeys != nullptr && loadedKeys.find(key) == loadedKeys.end())
                    loadedKeys.emplace(SkinString(key, &arena), SkinString(value, &arena));
            }
            NormalizeInPlace(name);
            auto section = loaded.find(name);
            if (section == loaded.end()) section = loaded.emplace(SkinString(name, &arena), StringMap(&arena)).first;
            // A name that repeats in this load replaces what its earlier section set.
            else section->second.clear();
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
