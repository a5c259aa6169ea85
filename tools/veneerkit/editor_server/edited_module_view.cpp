/*
 * Resolves a module's options against the editor's texts and tells which file and line gives each
 * answer. The constructor puts each file into two forms: a table in context_, which FindOption
 * searches, and an index of the written entries. Resolve lets FindOption choose the value and its
 * source, then asks the index of that source for the line.
 */
#include "editor_server/edited_module_view.h"

#include <memory>
#include <utility>

#include "skin/normalize_name.h"
#include "skin/skin_loader.h"

namespace veneerkit::tool {

namespace {

constexpr std::u16string_view kCommon = u"common";

// The file's index, its table loaded into target on the way.
SkinFileIndex LoadAndIndex(SkinFile file, SkinTable& target, bool common) {
    // Without a document the table stays as it was, but an index is still made. The document is
    // copied for the table because the file itself moves into the index below.
    if (file.document)
        LoadSkinDocument(std::make_shared<const ProfileDocument>(*file.document), target, common);
    return SkinFileIndex(std::move(file));
}

}  // namespace

// The list relies on the order in which the class declares its members: isCommon_ and context_
// must come before the paths and indexes, since LoadAndIndex fills tables inside context_ while
// the indexes are being initialised.
EditedModuleView::EditedModuleView(const OpenDocuments& documents, const SkinFilePlace& place)
    : isCommon_(place.common()),
      commonPath_(OpenDocuments::PathOf(place.theme, kCommon)),
      modulePath_(isCommon_ ? std::u16string()
                            : OpenDocuments::PathOf(place.theme, place.subFolder)),
      commonIndex_(LoadAndIndex(documents.FileOf(place.theme, kCommon), context_.commonSkin, true)),
      moduleIndex_(isCommon_ ? SkinFileIndex(SkinFile{})
                             : LoadAndIndex(documents.FileOf(place.theme, place.subFolder),
                                            context_.moduleSkin, false)) {
    context_.moduleName = isCommon_ ? std::u16string() : place.subFolder;
    context_.themeName = place.theme.name;
}

std::optional<KeyAnswer> EditedModuleView::Resolve(std::u16string_view section,
                                                   std::u16string_view key) const {
    const FoundOption found = FindOption(context_, section, key, true);
    if (!found.value) return std::nullopt;
    KeyAnswer answer;
    answer.source = found.source;
    answer.value = std::u16string(*found.value);
    const std::u16string foldedSection = NormalizeName(section);
    const std::u16string foldedKey = NormalizeName(key);
    std::optional<WrittenEntry> entry;
    switch (found.source) {
        case OptionSource::module:
            entry = moduleIndex_.Entry(foldedSection, foldedKey);
            answer.path = modulePath_;
            break;
        case OptionSource::commonSection:
            entry = commonIndex_.Entry(foldedSection, foldedKey);
            answer.path = commonPath_;
            break;
        case OptionSource::keyAlone:
            // This step ignores the section, so the line is that of the key's first entry in the
            // common file.
            entry = commonIndex_.FirstEntry(foldedKey);
            answer.path = commonPath_;
            break;
        case OptionSource::none:
            break;
    }
    // Without an entry the line stays 0, which cannot be mistaken for a real one.
    if (entry) answer.line = entry->line;
    return answer;
}

}  // namespace veneerkit::tool
