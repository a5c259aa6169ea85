/*
 * Gathers what the preview page of a theme shows, as data without HTML. The PreviewBuilder
 * constructor runs lint, sorts the findings and indexes them by file and line; Build then reads
 * the [Skin] keys and adds a part for common and one for each module folder. For each key a
 * section sees, Option finds the written entry behind the value, attaches the findings on its line
 * and resolves a colour or an image, filling the palette on the way. Findings are passed on as
 * indexes into the sorted list, so its order must not change after the constructor.
 */
#include "pages/theme_preview.h"

#include <algorithm>
#include <map>
#include <set>

#include "checks/kind_check.h"
#include "checks/skin_file_index.h"
#include "color/color_query.h"
#include "platform/platform.h"
#include "theme_files/rgb_colour.h"

namespace veneerkit::tool {

namespace {

constexpr std::u16string_view kCommonFolder = u"common";

std::filesystem::path SkinFilePath(const ThemeFolder& theme, std::u16string_view subFolder) {
    return std::filesystem::path(
        platform::NativePath(JoinPath({theme.folder, subFolder, u"skin.ini"})));
}

class PreviewBuilder {
public:
    // schemas may be null. schema_ is then null too, lint runs without a schema, and values are
    // judged as colours or files with no declared key to go by.
    PreviewBuilder(const ThemeFolder& theme, ImageEmbedder& images, SchemaBasis* schemas)
        : images_(images),
          schema_(schemas != nullptr ? schemas->For(theme) : nullptr),
          common_(SkinFilePath(theme, kCommonFolder)) {
        preview_.theme = theme;
        preview_.displayName = ListedName(theme);
        LintTheme(theme, preview_.lint, schema_);
        if (schemas != nullptr) preview_.checkedAgainst = schemas->Describe();
        // Has to precede the loop below: findingsAt_ stores positions in this list, and sorting
        // later would make them point at other findings.
        SortFindings(preview_.lint.findings);
        for (std::size_t i = 0; i < preview_.lint.findings.size(); ++i) {
            const LintFinding& finding = preview_.lint.findings[i];
            findingsAt_[{finding.file, finding.line}].push_back(i);
        }
    }

    ThemePreview Build() {
        ReadSkinKeys();
        // common has to be the first part, because the page looks for the rows that others link to
        // in part 0. The empty module name is what marks this part in AddPart.
        AddPart(kCommonFolder, u"", common_);
        for (const std::u16string& module : ModuleFolders(preview_.theme))
            AddPart(module, module, SkinFileIndex(SkinFilePath(preview_.theme, module)));
        // Moves the result out, so a builder can be used for one Build only.
        return std::move(preview_);
    }

private:
    void ReadSkinKeys() {
        for (const WrittenEntry& entry : common_.ReadEntries(u"skin"))
            preview_.skinKeys.emplace_back(entry.key, entry.value);
    }

    void AddPart(std::u16string_view folder, std::u16string_view moduleName,
                 const SkinFileIndex& own) {
        ModuleView view(preview_.theme.folder, moduleName);
        PreviewPart part;
        part.folder = folder;
        part.file = LintFileName(preview_.theme, folder);
        part.fileRead = own.read();
        std::map<std::u16string, std::size_t> sectionsByName;
        std::vector<ViewedSection> viewedSections = view.Sections();
        const auto moduleHas = [&](const ViewedSection& viewed) {
            return view.context().moduleSkin.FindSection(viewed.name) != nullptr;
        };
        // Puts the sections in the module's own file ahead of those only the common file gives,
        // keeping the order within each group. If a, b and c are seen and the module has b and c,
        // the cards run b, c, a.
        if (!moduleName.empty())
            std::stable_partition(viewedSections.begin(), viewedSections.end(), moduleHas);
        for (const ViewedSection& viewed : viewedSections) {
            PreviewSection section;
            section.commonOnly = !moduleName.empty() && !moduleHas(viewed);
            // The name to show is taken from the part's own file, then from the common file, then
            // from the lookup name. Lookups and sectionsByName go on using viewed.name.
            section.name = own.SectionName(viewed.name)
                               .value_or(common_.SectionName(viewed.name).value_or(viewed.name));
            for (const auto& [key, option] : viewed.options)
                section.options.push_back(Option(view, folder, own, viewed.name, key, option));
            AddBox(view, viewed.name, section.name, part.boxes);
            // Read before the push_back, so the size is the index this section is about to get.
            sectionsByName[viewed.name] = part.sections.size();
            part.sections.push_back(std::move(section));
        }
        if (moduleName.empty()) part.sections.push_back(KeysAlone(view));
        // Runs once all sections are in, the key-alone one included, since it treats the findings
        // on their rows as shown and places only the rest.
        PlaceRemainingFindings(part, own, sectionsByName);
        preview_.parts.push_back(std::move(part));
    }

    // What the last lookup step offers every section: the common file's keys by name alone.
    PreviewSection KeysAlone(ModuleView& view) {
        PreviewSection section;
        section.anySection = true;
        for (const SkinTable::Key& alone : view.context().commonSkin.keysAlone()) {
            const std::u16string_view key = alone.name();
            const std::u16string_view value = alone.value();
            // An empty value counts as no answer: with the source none, Option gives the row no
            // file, line or findings.
            const ResolvedOption option{
                std::u16string(value), value.empty() ? OptionSource::none : OptionSource::keyAlone};
            section.options.push_back(
                Option(view, kCommonFolder, common_, u"", std::u16string(key), option));
        }
        return section;
    }

    PreviewOption Option(ModuleView& view, std::u16string_view folder, const SkinFileIndex& own,
                         const std::u16string& section, const std::u16string& key,
                         const ResolvedOption& option) {
        PreviewOption row;
        row.key = key;
        row.option = option;
        const bool fromModule = option.source == OptionSource::module;
        // Whatever the module does not answer is put down to common. The schema key, the palette
        // text and the folder an image path starts from all follow this choice, so an inherited
        // image is looked for in common even on a module's part.
        const std::u16string_view answeringFolder = fromModule ? folder : kCommonFolder;
        std::optional<WrittenEntry> entry;
        switch (option.source) {
            case OptionSource::module:
                entry = own.Entry(section, key);
                break;
            case OptionSource::commonSection:
                entry = common_.Entry(section, key);
                break;
            case OptionSource::keyAlone:
                // No section is known when a key answers by name alone. The section of the entry
                // found here goes into row.section, which is how the page can link the row to its
                // common entry.
                entry = common_.FirstEntry(key);
                break;
            case OptionSource::none:
                entry = own.Entry(section, key);
                break;
        }
        // A key can be written and still give no value, for example when it is left empty. The
        // entry then lends the row its spelling and section, while the test on the source below
        // keeps file and line unset.
        if (option.source == OptionSource::none && !entry) entry = common_.Entry(section, key);
        row.section = entry ? entry->section : section;
        if (entry) row.key = entry->key;
        if (option.source != OptionSource::none && entry) {
            row.file = LintFileName(preview_.theme, answeringFolder);
            row.line = entry->line;
            const auto at = findingsAt_.find({row.file, row.line});
            if (at != findingsAt_.end()) row.findings = at->second;
        }
        const std::u16string& value = option.value;
        if (value.empty()) return row;
        const SchemaKey* declared =
            schema_ != nullptr ? schema_->KeyFor(answeringFolder, row.section, row.key) : nullptr;
        // Colour is tried first, so a value taken as a colour is never loaded as a file.
        if (IsColourValue(declared, value)) {
            // Looks up the section and key that were asked for, not the entry's own section in
            // row.section, which differs when a key answers by name alone.
            row.colour = RgbOf(LookupColor(view.context(), section, key, 0, 1).value);
            AddToPalette(*row.colour, row, answeringFolder);
        } else if (IsFileValue(declared, value)) {
            row.image = images_.Load(preview_.theme.folder, answeringFolder, value);
        }
        return row;
    }

    void AddToPalette(std::uint32_t rgb, const PreviewOption& row,
                      std::u16string_view answeringFolder) {
        // A common key shows in every module's part; the palette counts the entry once.
        if (!row.file.empty() && !paletteEntries_.emplace(row.file, row.line).second) return;
        // try_emplace leaves the index of a known colour alone. For a new one it stores the
        // palette's size before the push_back, which is the slot the colour then takes: with three
        // colours present, the fourth gets index 3.
        const auto [position, added] = paletteIndex_.try_emplace(rgb, preview_.palette.size());
        if (added) preview_.palette.push_back({rgb, {}});
        preview_.palette[position->second].uses.push_back(std::u16string(answeringFolder) + u" [" +
                                                          row.section + u"] " + row.key);
    }

    static void AddBox(ModuleView& view, const std::u16string& section, const std::u16string& name,
                       std::vector<PreviewBox>& boxes) {
        // All four keys must resolve or the section gets no box. A value from the common file
        // counts as much as the module's own.
        for (const char16_t* key : {u"left", u"top", u"width", u"height"})
            if (view.Resolve(section, key, true).source == OptionSource::none) return;
        PreviewBox box;
        box.section = name;
        box.rectangle = LookupControlRectangle(view.context(), section, 1).value;
        // Without a background the fill keeps its initial value, and no colour is looked up for
        // it.
        if (view.Resolve(section, u"background", true).source != OptionSource::none)
            box.fill = RgbOf(LookupColor(view.context(), section, u"background", 0, 1).value);
        boxes.push_back(std::move(box));
    }

    // Findings of the part's own file that no shown key stands on go to their section's card, or
    // else to the part.
    void PlaceRemainingFindings(PreviewPart& part, const SkinFileIndex& own,
                                const std::map<std::u16string, std::size_t>& sectionsByName) {
        std::set<std::size_t> shown;
        for (const PreviewSection& section : part.sections)
            for (const PreviewOption& option : section.options)
                shown.insert(option.findings.begin(), option.findings.end());
        for (std::size_t i = 0; i < preview_.lint.findings.size(); ++i) {
            const LintFinding& finding = preview_.lint.findings[i];
            // A module's rows can carry findings from the common file; those are left to the
            // common part, whose file name they match.
            if (finding.file != part.file || shown.count(i) != 0) continue;
            const std::optional<std::u16string> section =
                finding.line == 0 ? std::nullopt : own.SectionAt(finding.line);
            const auto card = section ? sectionsByName.find(*section) : sectionsByName.end();
            if (card != sectionsByName.end())
                part.sections[card->second].findings.push_back(i);
            else
                part.findings.push_back(i);
        }
    }

    ThemePreview preview_;
    ImageEmbedder& images_;
    // Null when there is no schema to go by, so it is tested before each use.
    const ThemeSchema* schema_;
    SkinFileIndex common_;
    // The findings' indexes by file and line, for the rows that stand on them.
    std::map<std::pair<std::u16string, std::size_t>, std::vector<std::size_t>> findingsAt_;
    // Each colour's position in preview_.palette.
    std::map<std::uint32_t, std::size_t> paletteIndex_;
    // File and line of the entries already counted in the palette.
    std::set<std::pair<std::u16string, std::size_t>> paletteEntries_;
};

}  // namespace

ThemePreview BuildThemePreview(const ThemeFolder& theme, ImageEmbedder& images,
                               SchemaBasis* schemas) {
    return PreviewBuilder(theme, images, schemas).Build();
}

}  // namespace veneerkit::tool
