// A module's queries, answered from its loaded skin tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "skin/skin_context.h"

namespace veneerkit {

// What the integer, rectangle and colour queries pass as default, so they can tell "not found".
inline constexpr std::u16string_view kMissingValueMarker = u"-------";

// Which step of the search order gave a value.
enum class OptionSource { none, module, commonSection, keyAlone };

struct FoundOption {
    std::optional<std::u16string_view> value;  // nothing when no step found a non-empty value
    OptionSource source = OptionSource::none;
};

// The search order every option query shares: the module's section, then (with useCommon) the
// common section, then the common key alone; an empty value counts as missing. Reads the tables
// only.
FoundOption FindOption(const SkinContext& context, std::u16string_view section,
                       std::u16string_view key, bool useCommon);

// Where a module's queries last found a section in each of its two tables, by its place among the
// table's sections: a host asks for several keys of one section in a row. A place is used only
// while the section there has the name asked for, so a reload can make it useless, never wrong.
struct SectionMemo {
    std::size_t modulePlace = SIZE_MAX;
    std::size_t commonPlace = SIZE_MAX;
};
// The same, trying the sections in memo first and keeping there those it found.
FoundOption FindOption(const SkinContext& context, std::u16string_view section,
                       std::u16string_view key, bool useCommon, SectionMemo& memo);

// An answer read from an option's text, with that text: the value in the tables (valid until the
// next load) or the marker when no value was found.
template <typename Value>
struct OptionAnswer {
    Value value;
    std::u16string_view text;
};

// The module's value, then (with useCommon) the common section's, then the common key's alone,
// else defaultValue; an empty value counts as missing. A view into the tables or defaultValue.
std::u16string_view LookupOption(const SkinContext& context, std::u16string_view section,
                                 std::u16string_view key, std::u16string_view defaultValue,
                                 bool useCommon);
// The lower-cased keys of the module's section (else the common one) joined by separator, else
// defaultValue.
std::u16string ListSectionKeys(const SkinContext& context, std::u16string_view section,
                               std::u16string_view separator, std::u16string_view defaultValue);
// Full path of the existing file that the value names in the folder of the file that gave it, else
// defaultValue.
std::u16string LookupSkinFile(SkinContext& context, std::u16string_view section,
                              std::u16string_view key, std::u16string_view defaultValue,
                              bool useCommon);
// The same, in the theme whose folder (with its trailing separator) is themeFolder instead of the
// selected theme's.
std::u16string LookupSkinFileIn(const SkinContext& context, const std::u16string& themeFolder,
                                std::u16string_view section, std::u16string_view key,
                                std::u16string_view defaultValue, bool useCommon);
OptionAnswer<std::int32_t> LookupInteger(const SkinContext& context, std::u16string_view section,
                                         std::u16string_view key, std::int32_t defaultValue,
                                         bool useCommon);

struct ControlRectangle {
    std::int32_t left;
    std::int32_t top;
    std::int32_t width;
    std::int32_t height;
};
// From the keys Left, Top, Width and Height, read in that order: the text is Height's.
OptionAnswer<ControlRectangle> LookupControlRectangle(const SkinContext& context,
                                                      std::u16string_view section, bool useCommon);

}  // namespace veneerkit
