// A host's theme schema: the modules it has, the sections and keys each reads, with the kind of
// each key, whether the host needs it, and its bounds. One JSON file, described in
// docs/theme-schema.md; section and key names compare as the library compares them (ASCII case
// aside).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/value_kind.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

inline constexpr int kThemeSchemaVersion = 1;
// A schema names every key of a host's modules; no real one comes near this.
inline constexpr std::uintmax_t kThemeSchemaLimit = 4u << 20;
// The name a skins folder's own schema bears.
inline constexpr std::u16string_view kThemeSchemaFileName = u"theme-schema.json";

struct SchemaKey {
    std::u16string name;
    ValueKind kind = ValueKind::text;
    bool required = false;
    std::optional<std::int64_t> min;  // integer and rectangle keys only
    std::optional<std::int64_t> max;
    std::optional<std::u16string> defaultValue;  // what the host passes when the theme has none
    std::optional<std::string> description;      // what the key sets, for an author, UTF-8
    std::optional<std::int64_t> maxWidth;        // file keys only: the largest image the host draws
    std::optional<std::int64_t> maxHeight;
};

struct SchemaSection {
    std::u16string name;
    std::vector<SchemaKey> keys;
    // The values the host offers for a few keys (the fonts it has, say), for an editor to
    // complete: by the key's index. Kept here rather than in every key, most of which have none.
    std::vector<std::pair<std::size_t, std::vector<std::u16string>>> offeredValues;

    const SchemaKey* FindKey(std::u16string_view name) const;
};

struct SchemaModule {
    std::u16string name;  // the module's folder; "common" for the common file
    std::vector<SchemaSection> sections;

    const SchemaSection* FindSection(std::u16string_view name) const;
};

// A key as a host queries it: of a module ("common" for the common file alone), with the common
// file's answer where the module's own file has none.
struct SchemaKeyReference {
    std::u16string module;
    std::u16string section;
    std::u16string key;
};

// Text is held to a higher contrast than the other parts of an interface.
enum class ContrastUse { text, part };

// A colour a host draws over another. Each side is the first of its keys that the theme gives a
// value, else the last key's default; a file key stands for its image's mean colour.
struct ContrastPair {
    std::u16string name;  // what the host draws, for a person: "text on the editor background"
    ContrastUse use = ContrastUse::text;
    std::vector<SchemaKeyReference> foreground;
    std::vector<SchemaKeyReference> background;
};

struct ThemeSchema {
    std::vector<SchemaModule> modules;
    // Inferred from other themes, not given by the host: findings say what those themes set.
    bool fromOtherThemes = false;
    std::vector<ContrastPair> contrast;

    const SchemaModule* FindModule(std::u16string_view name) const;
    // The values the host offers for a key of this schema; null for a key without.
    const std::vector<std::u16string>* OfferedValues(const SchemaKey* key) const;
    // The key a value of the sub-folder's skin file gives, as the host reads it: for a module,
    // its own section's key, else the common one's; for the common file, its own, else any
    // module's key of that section, else any key of that name (the library's lookup by key
    // alone). Nothing for a key no module reads.
    const SchemaKey* KeyFor(std::u16string_view subFolder, std::u16string_view section,
                            std::u16string_view key) const;
    // Whether a section of the sub-folder's file is one a module reads, in the same way.
    bool KnowsSection(std::u16string_view subFolder, std::u16string_view section) const;
    // The names a section or key of the sub-folder's file could have meant.
    std::vector<std::u16string> SectionNames(std::u16string_view subFolder) const;
    std::vector<std::u16string> KeyNames(std::u16string_view subFolder,
                                         std::u16string_view section) const;

private:
    // Lint asks for every key of a theme: the names are indexed on the first lookup, by place
    // rather than address, so that a copy of the schema can share the index. A schema is not
    // changed once it has been looked up in.
    struct NameIndex;
    const NameIndex& Names() const;
    mutable std::shared_ptr<const NameIndex> names_;
};

class SchemaError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A SchemaError, saying where, when the text is not a schema of a version this tool reads.
ThemeSchema ParseThemeSchema(std::string_view json);
// The schema as JSON text, as ParseThemeSchema reads it.
std::string ThemeSchemaJson(const ThemeSchema& schema);

// A first schema from reference themes: every section and key they set, each key's kind from
// its values (text where they disagree), required where every theme gives it a value, and no
// negative number where none of them has one.
ThemeSchema InferThemeSchema(const std::vector<ThemeFolder>& themes);

}  // namespace veneerkit::tool
