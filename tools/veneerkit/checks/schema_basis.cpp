/*
 * Chooses the schema a theme is checked against and words that choice for the author. A shipped
 * schema answers for each theme; without one, a schema is inferred per theme from the others
 * installed and kept by theme folder. For records how many themes each inference drew on, and
 * Describe builds its sentence from those counts, so it belongs after the themes have been asked
 * about.
 */
#include "checks/schema_basis.h"

#include <algorithm>
#include <utility>

#include "platform/utf8_text.h"

namespace veneerkit::tool {

SchemaBasis::SchemaBasis(const ThemeSchema& shipped, std::u16string shownFile)
    : shipped_(&shipped), shownFile_(std::move(shownFile)) {}

SchemaBasis SchemaBasis::OtherInstalledThemes() {
    SchemaBasis basis;
    basis.fromOtherThemes_ = true;
    return basis;
}

const ThemeSchema* SchemaBasis::For(const ThemeFolder& theme) {
    if (shipped_ != nullptr) return shipped_;
    if (!fromOtherThemes_) return nullptr;
    // Listed once and kept, so a theme installed later is not seen by this basis.
    if (!installed_) installed_ = AllThemeFolders();
    const auto known = inferred_.find(theme.folder);
    if (known != inferred_.end()) return &known->second;
    std::vector<ThemeFolder> others;
    for (const ThemeFolder& other : *installed_)
        if (other.folder != theme.folder && others.size() < kMostReferenceThemes)
            others.push_back(other);
    // Recorded before the early return, so that Describe knows of a theme with no other to compare
    // with. With 3 themes installed, each has 2 others and both counts become 2.
    fewestReferences_ = std::min(fewestReferences_, others.size());
    mostReferences_ = std::max(mostReferences_, others.size());
    if (others.empty()) return nullptr;
    ThemeSchema schema = InferThemeSchema(others);
    schema.fromOtherThemes = true;
    // What other themes happen to set is no sign that the host needs it, nor of its default.
    for (SchemaModule& module : schema.modules)
        for (SchemaSection& section : module.sections)
            for (SchemaKey& key : section.keys) key.required = false;
    // Growing a map moves none of its elements, so pointers returned for earlier themes stay
    // valid.
    return &inferred_.emplace(theme.folder, std::move(schema)).first->second;
}

std::string SchemaBasis::Describe() const {
    if (shownFile_) return "checked against " + platform::EncodeUtf8(*shownFile_);
    const std::string unchecked = "names and kinds unchecked: no theme schema was found";
    const std::string howToGetOne =
        "; ask the host's developers for its theme-schema.json and put it in the skins folder, "
        "or pass --schema FILE";
    if (!fromOtherThemes_ || mostReferences_ == 0)
        return unchecked + " and there is no other theme to compare with" + howToGetOne;
    const std::string others = fewestReferences_ == mostReferences_
                                   ? std::to_string(mostReferences_) + " other installed theme(s)"
                                   : std::to_string(fewestReferences_) + " to " +
                                         std::to_string(mostReferences_) +
                                         " other installed themes";
    return "no theme schema was found: names and kinds checked against what " + others +
           " set, as \"schema --from\" infers them" +
           (fewestReferences_ == 0 ? " (a theme with no other to compare with went unchecked)"
                                   : "");
}

}  // namespace veneerkit::tool
