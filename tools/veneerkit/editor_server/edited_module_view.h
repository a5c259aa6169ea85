// A module's skins as the host would load them from the theme's files, the editor's unsaved
// texts in place of theirs, with where each value the host gets is written.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "checks/skin_file_index.h"
#include "editor_server/open_documents.h"
#include "skin/option_lookup.h"
#include "skin/skin_context.h"

namespace veneerkit::tool {

// What the host gets for a key, and from where.
struct KeyAnswer {
    OptionSource source = OptionSource::none;
    std::u16string value;  // as LookupOption gives it
    std::u16string path;   // of the file whose line gives it
    std::size_t line = 0;  // from 1
};

class EditedModuleView {
public:
    // The module of place's file with the common file; the common file alone for the common file.
    EditedModuleView(const OpenDocuments& documents, const SkinFilePlace& place);
    EditedModuleView(const EditedModuleView&) = delete;
    EditedModuleView& operator=(const EditedModuleView&) = delete;

    const SkinContext& context() const { return context_; }
    // Where the sections and keys of the place's own file are.
    const SkinFileIndex& own() const { return isCommon_ ? commonIndex_ : moduleIndex_; }

    // Nothing when no step of the lookup finds a value.
    std::optional<KeyAnswer> Resolve(std::u16string_view section, std::u16string_view key) const;

private:
    bool isCommon_;
    SkinContext context_;
    std::u16string commonPath_;
    std::u16string modulePath_;
    SkinFileIndex commonIndex_;
    SkinFileIndex moduleIndex_;  // empty for the common file
};

}  // namespace veneerkit::tool
