/*
 * Loads the skin tables of one module and the common ones into a SkinContext, then answers option
 * lookups from them and names the file behind each answer. One constructor lets the theme
 * selection or a display name decide the folder and throws when the load fails; the other builds
 * the paths from a given folder and leaves missing tables empty. Sections gathers names from both
 * tables and passes each pair through Resolve, so a listing and a single lookup agree.
 */
#include "theme_files/module_view.h"

#include <set>

#include "platform/platform.h"
#include "skin/current_theme.h"
#include "skin/skin_loader.h"
#include "theme/theme_catalogue.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// The display name of the catalogue entry whose folder is the one the context resolves to.
std::u16string ThemeInEffect(SkinContext& context, const std::u16string& folder) {
    // The context's folder ends with a separator and the catalogue's does not, so one is added;
    // without it no entry would match.
    for (const auto& [name, themeFolder] : context.themes.entries())
        if (themeFolder + platform::PathSeparator() == folder) return name;
    return {};
}

// Section and key names as the maps hold them (lower-cased), from the module file and the common
// file together.
std::set<std::u16string> SectionNames(const SkinContext& context) {
    // The set merges a section that both files have and gives the sorted order that Sections
    // passes on.
    std::set<std::u16string> names;
    for (const SkinTable* table : {&context.moduleSkin, &context.commonSkin})
        for (const SkinTable::Section& section : table->sections()) names.emplace(section.name);
    return names;
}

std::set<std::u16string> KeyNames(const SkinContext& context, const std::u16string& section) {
    std::set<std::u16string> names;
    for (const SkinTable* table : {&context.moduleSkin, &context.commonSkin}) {
        const SkinTable::Section* found = table->FindSection(section);
        // A section may stand in just one of the two files.
        if (found == nullptr) continue;
        for (const SkinTable::Key& key : *found) names.emplace(key.name());
    }
    return names;
}

}  // namespace

const char* SourceName(OptionSource source) {
    switch (source) {
        case OptionSource::module:
            return "module";
        case OptionSource::commonSection:
            return "common";
        case OptionSource::keyAlone:
            return "key alone";
        case OptionSource::none:
            break;
    }
    return "none";
}

ModuleView::ModuleView(std::u16string_view moduleName, ListedTheme theme) {
    if (moduleName.empty()) throw ToolError(kExitUsage, "the module name is empty");
    bool loaded = false;
    // A given name has to be in the context before the load, which has no other way to learn the
    // theme.
    if (theme.name.empty()) {
        loaded = LoadSkins(context_, moduleName);
    } else {
        context_.moduleName = moduleName;
        context_.themeName = std::move(theme.name);
        loaded = LoadCurrentThemeSkins(context_);
    }
    // The folder and both paths are worked out even after a failed load: the accessors need them
    // on success, and the errors below need them to say what was looked for.
    themeFolder_ = GetCurrentThemeFolder(context_);
    if (themeFolder_.empty())
        throw ToolError(kExitNegative, "no theme is installed in " + Quoted(GetSkinsFolder()));
    themeName_ = ThemeInEffect(context_, themeFolder_);
    commonFile_ = GetCommonFolder(context_) + u"skin.ini";
    moduleFile_ = GetModuleFolder(context_) + u"skin.ini";
    if (loaded) return;
    // The common table is checked first, so the module file is blamed only when the common one did
    // load.
    if (context_.commonSkin.sections().empty())
        throw ToolError(kExitNegative, "theme " + Quoted(themeName_) +
                                           " has no readable common skin file " +
                                           Quoted(platform::NativePath(commonFile_)));
    throw ToolError(kExitNegative, "theme " + Quoted(themeName_) + " has no skin file for module " +
                                       Quoted(moduleName) + " (looked for " +
                                       Quoted(platform::NativePath(moduleFile_)) + ")");
}

ModuleView::ModuleView(const std::u16string& themeFolder, std::u16string_view moduleName)
    : themeFolder_(themeFolder + platform::PathSeparator()) {
    // themeName_ stays empty on this path, since the folder need not be listed under any name.
    context_.moduleName = moduleName;
    // themeFolder_ already ends with a separator, so "common" follows it directly.
    commonFile_ = themeFolder_ + u"common" + platform::PathSeparator() + u"skin.ini";
    LoadCommonSkin(context_, commonFile_);
    if (moduleName.empty()) return;
    moduleFile_ = themeFolder_ + context_.moduleName + platform::PathSeparator() + u"skin.ini";
    LoadModuleSkin(context_, moduleFile_);
}

ResolvedOption ModuleView::Resolve(std::u16string_view section, std::u16string_view key,
                                   bool useCommon) {
    const FoundOption found = FindOption(context_, section, key, useCommon);
    ResolvedOption resolved;
    resolved.source = found.source;
    // A missing option keeps the default empty value; source says which step answered.
    if (found.value) resolved.value = *found.value;
    return resolved;
}

std::vector<ViewedSection> ModuleView::Sections() {
    std::vector<ViewedSection> sections;
    for (const std::u16string& section : SectionNames(context_)) {
        ViewedSection viewed{section, {}};
        // The names come from both files, so the lookup must include the common one: a key that
        // only the common file has would otherwise be listed without its value.
        for (const std::u16string& key : KeyNames(context_, section))
            viewed.options.emplace_back(key, Resolve(section, key, true));
        sections.push_back(std::move(viewed));
    }
    return sections;
}

std::u16string ModuleView::AnsweringFile(OptionSource source) const {
    switch (source) {
        case OptionSource::module:
            return platform::NativePath(moduleFile_);
        case OptionSource::commonSection:
        // A value found by its key alone also comes from the common file.
        case OptionSource::keyAlone:
            return platform::NativePath(commonFile_);
        case OptionSource::none:
            break;
    }
    return {};
}

}  // namespace veneerkit::tool
