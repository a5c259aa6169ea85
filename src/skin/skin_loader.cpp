#include "skin/skin_loader.h"

#include <vector>

#include "platform/platform.h"
#include "skin/ini_reader.h"
#include "skin/normalize_name.h"
#include "theme/theme_catalogue.h"
#include "theme/theme_selection.h"

namespace veneerkit {

namespace {

// The maps that a load replaces, kept until it ends so that their nodes take the new entries: a
// reload then neither frees every entry nor allocates it again.
class ReplacedNodes {
public:
    explicit ReplacedNodes(SectionMap& replaced) { replaced_.swap(replaced); }

    // map[key] = value, as insert_or_assign sets it; key and value are left holding old texts.
    void InsertOrAssign(StringMap& map, std::u16string& key, std::u16string& value) {
        StringMap::node_type node = Take();
        if (node.empty()) {
            map.insert_or_assign(std::move(key), std::move(value));
            return;
        }
        node.key().swap(key);
        node.mapped().swap(value);
        auto inserted = map.insert(std::move(node));
        if (!inserted.inserted) inserted.position->second.swap(inserted.node.mapped());
    }

private:
    StringMap::node_type Take() {
        while (!replaced_.empty()) {
            StringMap& inner = replaced_.begin()->second;
            if (!inner.empty()) return inner.extract(inner.begin());
            replaced_.erase(replaced_.begin());
        }
        return {};
    }

    SectionMap replaced_;
};

// Reads every section of path into sections (the last value of a key wins within a section, a
// repeated section replaces the earlier one) and, when flatKeys is given, the first value of each
// key across all sections into it. 0 when the file lists no section: nothing is changed then.
int LoadSkinFile(const std::u16string& path, SectionMap& sections, StringMap* flatKeys) {
    IniReader reader;
    std::vector<std::u16string> names;
    if (reader.ReadSectionNames(path, names) == 0) return 0;
    if (flatKeys != nullptr) flatKeys->clear();
    ReplacedNodes replaced(sections);
    std::vector<IniEntry> entries;
    for (std::u16string& name : names) {
        if (reader.ReadSectionEntries(name, path, entries) == 0) continue;
        StringMap working;
        for (auto& [key, value] : entries) {
            // The entries are ours until the next section, so their texts go into the maps.
            NormalizeInPlace(key);
            if (flatKeys != nullptr) flatKeys->try_emplace(key, value);
            replaced.InsertOrAssign(working, key, value);
        }
        NormalizeInPlace(name);
        sections.insert_or_assign(std::move(name), std::move(working));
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
