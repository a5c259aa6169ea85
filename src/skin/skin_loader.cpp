#include "skin/skin_loader.h"

#include <vector>

#include "platform/platform.h"
#include "skin/ini_reader.h"
#include "skin/normalize_name.h"
#include "theme/theme_catalogue.h"
#include "theme/theme_selection.h"

namespace veneerkit {

namespace {

// Reads every section of path into sections (the last value of a key wins within a section, a
// repeated section replaces the earlier one) and, when flatKeys is given, the first value of each
// key across all sections into it. 0 when the file lists no section: nothing is changed then.
int LoadSkinFile(const std::u16string& path, SectionMap& sections, StringMap* flatKeys) {
    IniReader reader;
    std::vector<std::u16string> names;
    if (reader.ReadSectionNames(path, names) == 0) return 0;
    if (flatKeys != nullptr) flatKeys->clear();
    sections.clear();
    std::vector<IniEntry> entries;
    for (const std::u16string& name : names) {
        if (reader.ReadSectionEntries(name, path, entries) == 0) continue;
        StringMap working;
        for (IniEntry& entry : entries) {
            std::u16string key = NormalizeName(entry.first);
            if (flatKeys != nullptr) flatKeys->try_emplace(key, entry.second);
            working.insert_or_assign(std::move(key), std::move(entry.second));
        }
        sections.insert_or_assign(NormalizeName(name), std::move(working));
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
