/*
 * Checks a theme against a ThemeSchema in two passes: the names one parsed skin file uses, then
 * the modules and required keys of the whole theme. The name pass reports unknown sections and
 * keys with the closest known name. The module pass matches folders on disk with modules whatever
 * their case, then looks up each required key in the module's file and the common one, loaded as
 * the library loads them. What another mistake explains goes to caused with that mistake's place,
 * not to findings. Messages and hints differ between a host's schema and an inferred one.
 */
#include "checks/schema_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

#include "checks/closest_name.h"
#include "checks/skin_file.h"
#include "checks/theme_folder_rules.h"
#include "checks/theme_lint.h"
#include "ini/ini_reader.h"
#include "ini/profile_text.h"
#include "platform/platform.h"
#include "skin/normalize_name.h"
#include "skin/option_lookup.h"
#include "skin/skin_loader.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// Compared with what NormalizeName returns, so it has to stay in folded form.
constexpr std::u16string_view kCommon = u"common";
// What near-miss suggestions may cost in one file: far more than any theme's typos need.
constexpr std::size_t kSuggestionUnits = std::size_t{1} << 26;

// Empty without a close name, so that callers can append it unconditionally. With "Colors" and
// brackets it gives " (did you mean [Colors]?)".
std::string Suggestion(const std::optional<std::u16string>& closest, const char* open,
                       const char* close) {
    if (!closest) return "";
    return std::string(" (did you mean ") + open + platform::EncodeUtf8(*closest) + close + "?)";
}

// A close name wins whatever the schema's origin. Without one, only a host's schema justifies
// telling the author to remove the name; an inferred schema merely shows that no other theme
// compared sets it.
std::string RenameHint(const ThemeSchema& schema, const std::optional<std::u16string>& closest,
                       const char* open, const char* close, const char* what) {
    if (closest)
        return std::string("rename it to ") + open + platform::EncodeUtf8(*closest) + close;
    if (schema.fromOtherThemes)
        return std::string("check the ") + what + "'s name against the host's documentation";
    return std::string("remove it: the host reads no ") + what + " of that name";
}

// Who is said to read a name: the host, or, for a schema inferred from them, the other themes.
std::string Readers(const ThemeSchema& schema, const char* hostReads, const char* othersSet) {
    return schema.fromOtherThemes ? othersSet : hostReads;
}

std::string WhatTheHostGets(const SchemaKey& key) {
    if (key.defaultValue) return "the host gets its default, " + Quoted(*key.defaultValue);
    return "the host gets its own default";
}

// What the schema says the key sets, to end a hint with.
std::string Described(const SchemaKey* key) {
    return key != nullptr && key->description ? " (" + *key->description + ")" : "";
}

// The line and column of a section's first header in a file; 0 when it has none.
std::pair<std::size_t, std::size_t> HeaderOf(const std::optional<ProfileDocument>& file,
                                             std::u16string_view section) {
    // An empty name is not looked up. The zeros returned then, or for a section not found, make
    // the finding one about the whole file.
    const ProfileDocument::Section* found =
        file && !section.empty() ? file->FindSection(section) : nullptr;
    if (found == nullptr) return {0, 0};
    return {found->line, found->column};
}

// A theme's sub-folder and its skin file as they are spelt on disk, whatever case the host asks
// for: a name that differs in case is a finding of its own, and every build checks the rest of
// the file alike.
struct SpeltSkinFile {
    std::u16string subFolder;
    std::u16string lintName;  // the file's name in findings
    std::u16string path;      // as the OS takes it

    // Points into the caller's EditedSkinFiles, which must outlive this object.
    const std::string* edited = nullptr;  // the editor's text, read in place of the file

    // Read once a key is missing, and only then.
    const SkinFile& Read() {
        // The result is kept, so repeated calls neither read nor parse again, and references to it
        // stay good as long as this object does.
        if (!read)
            read = edited ? SkinFileOfBytes(*edited) : ReadSkinFile(std::filesystem::path(path));
        return *read;
    }
    // Loads it as the library would: an edited text from its parse.
    void Load(SkinContext& context, bool common) {
        // An edited text bypasses the path loaders, as they would read what is on disk instead of
        // what the editor holds.
        if (edited == nullptr) {
            if (common)
                LoadCommonSkin(context, path);
            else
                LoadModuleSkin(context, path);
            return;
        }
        // The same table the path loader would fill, so that lookups through the context need not
        // know where the text came from.
        SkinTable& table = common ? context.commonSkin : context.moduleSkin;
        const SkinFile& text = Read();
        // The text is all there is of the file: a table of nothing when it lists no section.
        if (!text.document ||
            !LoadSkinDocument(std::make_shared<const ProfileDocument>(*text.document), table,
                              common))
            table = SkinTable();
    }

private:
    std::optional<SkinFile> read;
};

// Only settles the names and the edited text; no skin file is opened here. Edited texts are found
// by the folded folder name, so the case used by the editor and the disk may differ. When the
// folder holds no skin.ini in any case, the plain name still gives a path to try.
SpeltSkinFile ReadSpelt(const ThemeFolder& theme, const std::u16string& subFolder,
                        const EditedSkinFiles* edited) {
    SpeltSkinFile file;
    if (edited != nullptr)
        if (const auto found = edited->find(NormalizeName(subFolder)); found != edited->end())
            file.edited = &found->second;
    file.subFolder = subFolder;
    file.lintName = LintFileName(theme, subFolder);
    const std::u16string folder = JoinPath({theme.folder, subFolder});
    const std::u16string name = FindNameIgnoringCase(folder, u"skin.ini").value_or(u"skin.ini");
    file.path = platform::NativePath(JoinPath({folder, name}));
    return file;
}

// The line of the section that gives the key an empty value, in file order.
const ProfileDocument::Entry* EmptyLine(const SkinFile& read, std::u16string_view section,
                                        std::u16string_view key,
                                        std::vector<ProfileDocument::Entry>& entries) {
    // The result points into entries, which the caller owns for that reason: the next call that
    // finds the section refills the vector and invalidates the earlier pointer.
    const ProfileDocument::Section* found =
        read.document ? read.document->FindSection(section) : nullptr;
    if (found == nullptr) return nullptr;
    entries = read.document->EntriesOf(*found);
    for (const ProfileDocument::Entry& entry : entries) {
        // The key is compared as ReadEntry delivers it, not as the raw text of the line. A line
        // such as "Color=" matches Color with an empty value, while "Color" alone has no value and
        // is passed over.
        const IniEntry written = ReadEntry(entry.text);
        if (entry.value && EqualsIgnoringAsciiCase(written.first, key) && written.second.empty())
            return &entry;
    }
    return nullptr;
}

// Loads the common file and, for other modules, the module's own into one context, then asks it
// for each required key. A key that is not found ends in one of three ways, tried in this order: a
// finding at a line that leaves it empty, a caused finding when a structural mistake hides it, or
// a plain missing key. folder is the spelling on disk, which may differ in case from the module's
// name.
void CheckRequiredKeys(const ThemeSchema& schema, const SchemaModule& module,
                       const ThemeFolder& theme, const std::u16string& folder,
                       std::vector<LintFinding>& findings, std::vector<CausedFinding>& caused,
                       const EditedSkinFiles* edited) {
    const bool common = NormalizeName(module.name) == kCommon;
    const std::u16string commonFolder =
        FindNameIgnoringCase(theme.folder, kCommon).value_or(std::u16string(kCommon));
    // Needed for each module, since a key given in the common file is not missing from the module.
    SpeltSkinFile commonFile = ReadSpelt(theme, commonFolder, edited);
    std::optional<SpeltSkinFile> moduleFile;
    SkinContext context;
    context.moduleName = module.name;
    commonFile.Load(context, true);
    if (!common) {
        moduleFile = ReadSpelt(theme, folder, edited);
        moduleFile->Load(context, false);
    }
    // The file that missing keys are reported in: the module's, or the common one when that is the
    // module being checked.
    SpeltSkinFile& own = moduleFile ? *moduleFile : commonFile;
    // Where the theme's own files fall back: the module's file, then the common one.
    std::vector<SpeltSkinFile*> files{&own};
    // The order matters below: both searches stop at the first match, so the module's own file is
    // blamed before the common one.
    if (moduleFile) files.push_back(&commonFile);
    // Parallel to files, one slot each. A slot is filled when a missing key first needs it and is
    // reused for later keys, so a theme with nothing missing costs no search for structural
    // mistakes.
    std::vector<std::optional<HiddenKeys>> hidden(files.size());
    std::vector<ProfileDocument::Entry> entries;
    for (const SchemaSection& section : module.sections) {
        for (const SchemaKey& key : section.keys) {
            // Any source other than none counts as set, so a key that only the common file gives
            // passes for the module too.
            if (!key.required ||
                FindOption(context, section.name, key.name, true).source != OptionSource::none)
                continue;
            const std::string place =
                "[" + platform::EncodeUtf8(section.name) + "] " + platform::EncodeUtf8(key.name);
            const std::string add = "add " + platform::EncodeUtf8(key.name) + "= to [" +
                                    platform::EncodeUtf8(section.name) + "]" + Described(&key);
            // Looked for before the structural causes, because an empty line is an exact place to
            // send the author to. The predicate yields only a yes or no, so the line itself is
            // fetched again once the file is known.
            const auto emptyIn = std::find_if(files.begin(), files.end(), [&](SpeltSkinFile* file) {
                return EmptyLine(file->Read(), section.name, key.name, entries) != nullptr;
            });
            if (emptyIn != files.end()) {
                const ProfileDocument::Entry* empty =
                    EmptyLine((*emptyIn)->Read(), section.name, key.name, entries);
                // The wording follows the file at fault. For a module's own file it reads "is
                // empty here and not given in the common file"; for an empty line in the common
                // file it is just "is empty", under the common file's name.
                findings.push_back(MakeFinding(
                    (*emptyIn)->lintName, empty->line, empty->valueColumn, "missing-key",
                    place + " is empty" + (common || *emptyIn != &own ? "" : " here") +
                        (moduleFile && *emptyIn == &own ? " and not given in the common file"
                                                        : "") +
                        "; " + WhatTheHostGets(key),
                    "write a value after " + platform::EncodeUtf8(key.name) + "=" +
                        Described(&key)));
                continue;
            }
            // Starts without a place; the line is filled in below only if no structural mistake
            // turns out to be the cause.
            LintFinding missing =
                MakeFinding(own.lintName, 0, 0, "missing-key",
                            place + " is missing" + (common ? "" : " here and in the common file") +
                                "; " + WhatTheHostGets(key),
                            add);
            // The module's file is searched first and the common one only if that explains
            // nothing, so a key has at most one cause.
            const FindingPlace* cause = nullptr;
            for (std::size_t i = 0; i < files.size() && cause == nullptr; ++i) {
                if (!hidden[i])
                    hidden[i].emplace(schema, files[i]->subFolder, files[i]->lintName,
                                      files[i]->Read());
                cause = hidden[i]->Find(section.name, key.name);
            }
            if (cause != nullptr) {
                // Found with its cause, so that it is settled where the cause is reported.
                missing.file = cause->file;
                // The cause is copied, because the pointer leads into hidden, which ends with this
                // call.
                caused.push_back({std::move(missing), *cause});
                continue;
            }
            // Points at the header of the section to add the key to. When the file has no such
            // section both stay 0 and the finding is about the file as a whole.
            std::tie(missing.line, missing.column) = HeaderOf(own.Read().document, section.name);
            findings.push_back(std::move(missing));
        }
    }
}

// The theme's sub-folders, other than common, that hold a skin file, whatever its case.
std::vector<std::u16string> ModuleFoldersSpeltAnyCase(const ThemeFolder& theme) {
    // Gives the entries as spelt on disk, so that the caller can compare their case with the
    // schema's names. A theme folder that cannot be listed gives no modules, the same as an empty
    // one.
    std::vector<std::u16string> modules;
    const auto entries = platform::ListFolder(theme.folder + platform::PathSeparator());
    for (const std::u16string& entry : entries.value_or(std::vector<std::u16string>())) {
        // The common folder is left out here because it is no module folder to match;
        // CheckModulesAgainstSchema looks it up by itself.
        if (entry == u"." || entry == u".." || NormalizeName(entry) == kCommon) continue;
        const std::u16string folder = JoinPath({theme.folder, entry});
        if (!platform::IsDirectory(folder)) continue;
        const auto file = FindNameIgnoringCase(folder, u"skin.ini");
        if (file && platform::PathExists(JoinPath({folder, *file}))) modules.push_back(entry);
    }
    return modules;
}

}  // namespace

// Walks the sections of one file and, in those the schema knows, their keys. Each unknown name
// becomes a finding at its own line and column; only sections can also get an automatic fix.
void CheckNamesAgainstSchema(const ThemeSchema& schema, std::u16string_view subFolder,
                             const std::u16string& file, const SkinFile& read,
                             std::vector<LintFinding>& findings) {
    // The caller must pass a file that has a document: it is dereferenced without a test.
    const ProfileDocument& document = *read.document;
    std::optional<TextLines> text;  // decoded only for a fix
    // A folder no module reads is reported once, for the whole file.
    if (NormalizeName(subFolder) != kCommon && !schema.FindModule(subFolder)) return;
    const std::vector<std::u16string> sectionNames = schema.SectionNames(subFolder);
    // One allowance for the whole file, passed to the section and key searches alike, so that many
    // unknown names cannot each start with a fresh one.
    std::size_t suggestionUnits = kSuggestionUnits;
    // The sections a read reaches: the first of repeated ones, no lines before a header.
    for (std::size_t index = 0; index < document.SectionCount(); ++index) {
        const ProfileDocument::Section& section = document.SectionAt(index);
        if (section.line == 0) continue;
        const std::u16string name(document.SectionName(index));
        if (!schema.KnowsSection(subFolder, name)) {
            const std::optional<std::u16string> closest =
                ClosestName(name, sectionNames, suggestionUnits);
            // The reference is good only until findings grows again, so the fix has to be attached
            // before another finding is added.
            LintFinding& unknown = findings.emplace_back(
                MakeFinding(file, section.line, section.column, "unknown-section",
                            "section [" + platform::EncodeUtf8(name) + "] is not one " +
                                Readers(schema, "the host reads", "the other themes set") +
                                Suggestion(closest, "[", "]"),
                            RenameHint(schema, closest, "[", "]", "section")));
            if (closest) {
                // Decoded for the first fix and then shared by later ones in the same file.
                if (!text) text.emplace(DecodeProfileText(read.bytes).text);
                if (auto fix =
                        RenameSectionFix(*text, section.line, section.column, name, *closest))
                    unknown.fixes.push_back(std::move(*fix));
            }
            // The keys of an unknown section are not checked: one misspelt header would otherwise
            // make each key under it a finding as well.
            continue;
        }
        // Only an unknown key needs the names it could have meant.
        std::optional<std::vector<std::u16string>> keyNames;
        for (const ProfileDocument::Entry& line : document.EntriesOf(section)) {
            // A line without "=" names no key: the ignored-line rules report it.
            if (!line.value) continue;
            const std::u16string key(ReadEntry(line.text).first);
            // Lines with an empty name, such as "=5", are passed over here as well as keys the
            // schema knows.
            if (key.empty() || schema.KeyFor(subFolder, name, key)) continue;
            // Gathered at the section's first unknown key and reused for the rest of that section.
            if (!keyNames) keyNames = schema.KeyNames(subFolder, name);
            const std::optional<std::u16string> closest =
                ClosestName(key, *keyNames, suggestionUnits);
            // Looked up only to end the hint with the description of the suggested key; without a
            // close name there is none to add.
            const SchemaKey* meant = closest ? schema.KeyFor(subFolder, name, *closest) : nullptr;
            findings.push_back(MakeFinding(
                file, line.line, line.keyColumn, "unknown-key",
                "[" + platform::EncodeUtf8(name) + "] " + platform::EncodeUtf8(key) +
                    " is not a key " + Readers(schema, "the host reads", "the other themes set") +
                    Suggestion(closest, "", ""),
                RenameHint(schema, closest, "", "", "key") + Described(meant)));
        }
    }
}

// Works in two steps that depend on their order. Folders that match no module are reported first
// and remembered under the module they resemble; the modules are then gone through, and one
// without a folder can be traced to such a misspelt one.
void CheckModulesAgainstSchema(const ThemeSchema& schema, const ThemeFolder& theme,
                               std::vector<LintFinding>& findings,
                               std::vector<CausedFinding>& caused, const EditedSkinFiles* edited) {
    std::vector<std::u16string> hostModules;
    // Common is not offered as a suggestion, so a folder close to that name is reported without
    // it.
    for (const SchemaModule& module : schema.modules)
        if (NormalizeName(module.name) != kCommon) hostModules.push_back(module.name);
    const std::vector<std::u16string> folders = ModuleFoldersSpeltAnyCase(theme);
    // The folders a typo away from a module of the host, by that module's folded name.
    std::map<std::u16string, std::u16string> nearMisses;
    for (const std::u16string& folder : folders) {
        if (schema.FindModule(folder)) continue;
        const std::optional<std::u16string> closest = ClosestName(folder, hostModules);
        const std::u16string file = LintFileName(theme, folder);
        // The first folder close to a module stands for it; a second one is still reported but
        // does not replace the first. A folder "Plyer" close to the module "Player" is kept under
        // the folded name of "Player".
        if (closest) nearMisses.try_emplace(NormalizeName(*closest), file);
        findings.push_back(
            MakeFinding(file, 0, 0, "unknown-module",
                        Readers(schema, "no module of the host reads the folder ",
                                "no other theme has the module folder ") +
                            Quoted(folder) + Suggestion(closest, "\"", "\""),
                        RenameHint(schema, closest, "the folder \"", "\"", "module")));
    }
    for (const SchemaModule& module : schema.modules) {
        // Common is handled apart: its keys are checked only when its skin file exists, and its
        // absence is no missing-module finding.
        if (NormalizeName(module.name) == kCommon) {
            const auto common = FindNameIgnoringCase(theme.folder, kCommon);
            const auto file =
                common ? FindNameIgnoringCase(JoinPath({theme.folder, *common}), u"skin.ini")
                       : std::nullopt;
            if (file && platform::PathExists(JoinPath({theme.folder, *common, *file})))
                CheckRequiredKeys(schema, module, theme, *common, findings, caused, edited);
            continue;
        }
        // Matched by folded name, so that a folder differing only in case counts as the module's
        // and not as missing.
        const std::u16string folded = NormalizeName(module.name);
        const auto folder =
            std::find_if(folders.begin(), folders.end(),
                         [&](const std::u16string& f) { return NormalizeName(f) == folded; });
        if (folder != folders.end()) {
            // Compared exactly this time: the folder is already known to match apart from case.
            // The finding names the folder itself, not its skin file, since the folder is what
            // needs renaming.
            if (*folder != module.name)
                findings.push_back(MakeFinding(
                    JoinPath({theme.name, *folder}), 0, 0, "name-case-differs",
                    "named " + Quoted(*folder) + ", where " +
                        Readers(schema, "the host asks for the module ",
                                "the other themes name the module ") +
                        Quoted(module.name) +
                        ": it works on Windows, whose names ignore case, not on POSIX, where the "
                        "module gets its defaults for every key",
                    "rename the folder to " + Quoted(module.name)));
            // Checked even after a case finding, with the folder's spelling from disk, so the
            // file's own mistakes show up in the same run.
            CheckRequiredKeys(schema, module, theme, *folder, findings, caused, edited);
            continue;
        }
        // A module none of whose keys is required may be absent without a finding. In a schema
        // from SchemaBasis inferred from other themes no key is required, so it reports no missing
        // module.
        bool needsKeys = false;
        for (const SchemaSection& section : module.sections)
            for (const SchemaKey& key : section.keys) needsKeys = needsKeys || key.required;
        if (!needsKeys) continue;
        LintFinding missing =
            MakeFinding(LintFileName(theme, module.name), 0, 0, "missing-module",
                        "the theme has no skin file for the host's module " + Quoted(module.name) +
                            ", which gets its own defaults for every key",
                        "add " + platform::EncodeUtf8(module.name) + "/skin.ini");
        if (const auto nearMiss = nearMisses.find(folded); nearMiss != nearMisses.end())
            caused.push_back({std::move(missing), {nearMiss->second, 0, "unknown-module"}});
        else
            findings.push_back(std::move(missing));
    }
}

}  // namespace veneerkit::tool
