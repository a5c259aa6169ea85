#include "skin/skin_loader.h"

#include <utility>
#include <vector>

#include "ini/ini_reader.h"
#include "platform/platform.h"
#include "skin/current_theme.h"

namespace veneerkit {

namespace {

// Reads every section of the reader's walk into a new table that replaces target whole (the last
// value of a key wins within a section; with keysAlone, the first value of each key across all
// sections is kept by name alone). Each name is read once: its repeats reach the same first
// section, so they change nothing.
void BuildSkinTable(IniReader& reader, SkinTable& target, bool keysAlone) {
    SkinTableBuilder builder(keysAlone);
    builder.Reserve(reader.SectionCount(), reader.EntryCount());
    std::u16string_view name;
    std::vector<IniEntry> entries;
    while (reader.NextSection(name, entries)) builder.AddSection(name, entries);
    target = builder.Build();
}

// False when the file lists no section: target is left as it was then. A file still at the
// version target was built from, source, is not read again: target stands as it is.
bool LoadSkinFile(const std::u16string& path, SkinTable& target, std::optional<SkinSource>& source,
                  bool keysAlone) {
    if (source && source->path == path && platform::FindFileVersion(path) == source->version)
        return true;
    IniReader reader;
    if (!reader.BeginSections(path)) return false;
    source.reset();
    BuildSkinTable(reader, target, keysAlone);
    if (reader.walkedVersion()) source = SkinSource{path, *reader.walkedVersion()};
    return true;
}

}  // namespace

std::u16string GetCommonFolder(SkinContext& context) {
    return GetCurrentThemeFolder(context) + u"common" + platform::PathSeparator();
}

std::u16string GetModuleFolder(SkinContext& context) {
    return GetCurrentThemeFolder(context) + context.moduleName + platform::PathSeparator();
}

bool LoadSkins(SkinContext& context, std::u16string_view name) {
    context.moduleName = name;
    GetCurrentThemeName(context, true);
    return LoadCurrentThemeSkins(context);
}

bool LoadCurrentThemeSkins(SkinContext& context) {
    if (!LoadCommonSkin(context, GetCommonFolder(context) + u"skin.ini")) return false;
    return LoadModuleSkin(context, GetModuleFolder(context) + u"skin.ini");
}

bool LoadCommonSkin(SkinContext& context, const std::u16string& path) {
    context.fileAnswers.Forget();
    return LoadSkinFile(path, context.commonSkin, context.commonSource, true);
}

bool LoadModuleSkin(SkinContext& context, const std::u16string& path) {
    context.fileAnswers.Forget();
    return LoadSkinFile(path, context.moduleSkin, context.moduleSource, false);
}

bool LoadSkinDocument(std::shared_ptr<const ProfileDocument> document, SkinTable& target,
                      bool keysAlone) {
    IniReader reader;
    if (!reader.BeginSections(std::move(document))) return false;
    BuildSkinTable(reader, target, keysAlone);
    return true;
}

}  // namespace veneerkit
