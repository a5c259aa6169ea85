#include "checks/schema_check.h"

#include <memory>
#include <optional>
#include <utility>

#include "checks/closest_name.h"
#include "checks/skin_file.h"
#include "checks/theme_lint.h"
#include "ini/ini_reader.h"
#include "platform/platform.h"
#include "skin/normalize_name.h"
#include "skin/skin_loader.h"
#include "theme_files/module_view.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

constexpr std::u16string_view kCommon = u"common";
// What near-miss suggestions may cost in one file: far more than any theme's typos need.
constexpr std::size_t kSuggestionUnits = std::size_t{1} << 26;

std::string Suggestion(const std::optional<std::u16string>& closest, const char* open,
                       const char* close) {
    if (!closest) return "";
    return std::string(" (did you mean ") + open + platform::EncodeUtf8(*closest) + close + "?)";
}

std::string RenameHint(const std::optional<std::u16string>& closest, const char* open,
                       const char* close, const char* what) {
    if (closest)
        return std::string("rename it to ") + open + platform::EncodeUtf8(*closest) + close;
    return std::string("remove it: the host reads no ") + what + " of that name";
}

std::string WhatTheHostGets(const SchemaKey& key) {
    if (key.defaultValue) return "the host gets its default, " + Quoted(*key.defaultValue);
    return "the host gets its own default";
}

// The line and column of a section's first header in a file; 0 when it has none.
std::pair<std::size_t, std::size_t> HeaderOf(const ProfileDocument* file,
                                             std::u16string_view section) {
    const ProfileDocument::Section* found =
        file != nullptr && !section.empty() ? file->FindSection(section) : nullptr;
    if (found == nullptr) return {0, 0};
    return {found->line, found->column};
}

const std::string* EditedText(const EditedSkinFiles* edited, std::u16string_view subFolder) {
    if (edited == nullptr) return nullptr;
    const auto found = edited->find(NormalizeName(subFolder));
    return found == edited->end() ? nullptr : &found->second;
}

// Null when the file cannot be read.
std::shared_ptr<const ProfileDocument> Read(const ThemeFolder& theme, std::u16string_view subFolder,
                                            const EditedSkinFiles* edited) {
    SkinFile file = EditedText(edited, subFolder) != nullptr
                        ? SkinFileOfBytes(*EditedText(edited, subFolder))
                        : ReadSkinFile(std::filesystem::path(platform::NativePath(
                              JoinPath({theme.folder, subFolder, u"skin.ini"}))));
    if (!file.document) return nullptr;
    return std::make_shared<const ProfileDocument>(std::move(*file.document));
}

// An edited file's text in place of what the view loaded from disk: none when it lists no
// section, as the text is all there is of the file.
void LoadEdited(std::shared_ptr<const ProfileDocument> document, SkinTable& table, bool common) {
    if (!document || !LoadSkinDocument(std::move(document), table, common)) table = SkinTable();
}

void CheckRequiredKeys(const SchemaModule& module, const ThemeFolder& theme,
                       std::u16string_view folder, std::vector<LintFinding>& findings,
                       const EditedSkinFiles* edited) {
    const bool common = NormalizeName(module.name) == kCommon;
    // Opened by the name the host asks for, as the host opens it.
    ModuleView view(theme.folder,
                    common ? std::u16string_view() : std::u16string_view(module.name));
    const std::u16string file = LintFileName(theme, folder);
    const std::shared_ptr<const ProfileDocument> scanned = Read(theme, folder, edited);
    if (EditedText(edited, kCommon))
        LoadEdited(common ? scanned : Read(theme, kCommon, edited), view.context().commonSkin,
                   true);
    if (!common && EditedText(edited, folder))
        LoadEdited(scanned, view.context().moduleSkin, false);
    for (const SchemaSection& section : module.sections) {
        for (const SchemaKey& key : section.keys) {
            if (!key.required ||
                view.Resolve(section.name, key.name, true).source != OptionSource::none)
                continue;
            const auto [line, column] = HeaderOf(scanned.get(), section.name);
            findings.push_back(MakeFinding(file, line, column, "missing-key",
                                           "[" + platform::EncodeUtf8(section.name) + "] " +
                                               platform::EncodeUtf8(key.name) + " is missing" +
                                               (common ? "" : " here and in the common file") +
                                               "; " + WhatTheHostGets(key),
                                           "add " + platform::EncodeUtf8(key.name) + "= to [" +
                                               platform::EncodeUtf8(section.name) + "]"));
        }
    }
}

}  // namespace

void CheckNamesAgainstSchema(const ThemeSchema& schema, std::u16string_view subFolder,
                             const std::u16string& file, const ProfileDocument& document,
                             std::vector<LintFinding>& findings) {
    // A folder no module reads is reported once, for the whole file.
    if (NormalizeName(subFolder) != kCommon && !schema.FindModule(subFolder)) return;
    const std::vector<std::u16string> sectionNames = schema.SectionNames(subFolder);
    std::size_t suggestionUnits = kSuggestionUnits;
    // The sections a read reaches: the first of repeated ones, no lines before a header.
    for (std::size_t index = 0; index < document.SectionCount(); ++index) {
        const ProfileDocument::Section& read = document.SectionAt(index);
        if (read.line == 0) continue;
        const std::u16string name(document.SectionName(index));
        if (!schema.KnowsSection(subFolder, name)) {
            const std::optional<std::u16string> closest =
                ClosestName(name, sectionNames, suggestionUnits);
            findings.push_back(MakeFinding(file, read.line, read.column, "unknown-section",
                                           "section [" + platform::EncodeUtf8(name) +
                                               "] is not one the host reads" +
                                               Suggestion(closest, "[", "]"),
                                           RenameHint(closest, "[", "]", "section")));
            continue;
        }
        // Only an unknown key needs the names it could have meant.
        std::optional<std::vector<std::u16string>> keyNames;
        for (const ProfileDocument::Entry& line : document.EntriesOf(read)) {
            // A line without "=" names no key: the ignored-line rules report it.
            if (!line.value) continue;
            const std::u16string key(ReadEntry(line.text).first);
            if (key.empty() || schema.KeyFor(subFolder, name, key)) continue;
            if (!keyNames) keyNames = schema.KeyNames(subFolder, name);
            const std::optional<std::u16string> closest =
                ClosestName(key, *keyNames, suggestionUnits);
            findings.push_back(
                MakeFinding(file, line.line, line.keyColumn, "unknown-key",
                            "[" + platform::EncodeUtf8(name) + "] " + platform::EncodeUtf8(key) +
                                " is not a key the host reads" + Suggestion(closest, "", ""),
                            RenameHint(closest, "", "", "key")));
        }
    }
}

void CheckModulesAgainstSchema(const ThemeSchema& schema, const ThemeFolder& theme,
                               std::vector<LintFinding>& findings, const EditedSkinFiles* edited) {
    std::vector<std::u16string> hostModules;
    for (const SchemaModule& module : schema.modules)
        if (NormalizeName(module.name) != kCommon) hostModules.push_back(module.name);
    const std::vector<std::u16string> folders = ModuleFolders(theme);
    for (const std::u16string& folder : folders) {
        if (schema.FindModule(folder)) continue;
        const std::optional<std::u16string> closest = ClosestName(folder, hostModules);
        findings.push_back(MakeFinding(LintFileName(theme, folder), 0, 0, "unknown-module",
                                       "no module of the host reads the folder " + Quoted(folder) +
                                           Suggestion(closest, "\"", "\""),
                                       RenameHint(closest, "the folder \"", "\"", "module")));
    }
    for (const SchemaModule& module : schema.modules) {
        if (NormalizeName(module.name) == kCommon) {
            if (EditedText(edited, kCommon) ||
                platform::PathExists(JoinPath({theme.folder, kCommon, u"skin.ini"})))
                CheckRequiredKeys(module, theme, kCommon, findings, edited);
            continue;
        }
        const std::u16string folded = NormalizeName(module.name);
        const auto folder =
            std::find_if(folders.begin(), folders.end(),
                         [&](const std::u16string& f) { return NormalizeName(f) == folded; });
        if (folder != folders.end()) {
            CheckRequiredKeys(module, theme, *folder, findings, edited);
            continue;
        }
        bool needsKeys = false;
        for (const SchemaSection& section : module.sections)
            for (const SchemaKey& key : section.keys) needsKeys = needsKeys || key.required;
        if (!needsKeys) continue;
        findings.push_back(MakeFinding(LintFileName(theme, module.name), 0, 0, "missing-module",
                                       "the theme has no skin file for the host's module " +
                                           Quoted(module.name) +
                                           ", which gets its own defaults for every key",
                                       "add " + platform::EncodeUtf8(module.name) + "/skin.ini"));
    }
}

}  // namespace veneerkit::tool
