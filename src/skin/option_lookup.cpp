/*
 * Answers a module's queries from the two tables in its context, the module's and the common one.
 * Names are normalised first, and the value queries all end in FindNormalizedOption, which walks
 * the search order and reports the step that answered. Integer and rectangle queries convert the
 * text found, while file queries use the step to choose a subfolder and then check the disk.
 * ListSectionKeys goes to the tables directly, as it needs a section and not a value.
 */
#include "skin/option_lookup.h"

#include "platform/platform.h"
#include "skin/current_theme.h"
#include "skin/decimal_text.h"
#include "skin/normalize_name.h"
#include "skin/theme_relative_path.h"
#include "tables/name_index.h"

namespace veneerkit {

namespace {

constexpr std::size_t kLongestPath = 32767;

// The section of that name, tried first at place, which is set to where it was found.
const SkinTable::Section* FindSection(const SkinTable& table, const NormalizedName& name,
                                      std::size_t& place) {
    // A new memo holds SIZE_MAX, which fails the bounds test and leads to the search. The name is
    // compared even when the place is in range, because the caller may now want another section or
    // the tables may have been rebuilt.
    const std::vector<SkinTable::Section>& sections = table.sections();
    if (place < sections.size() && SameName(sections[place].name, name.view()))
        return &sections[place];
    // The hash is computed here and not before, so a hit at place saves it.
    const SkinTable::Section* found = table.FindSection(name.view(), name.hash());
    // The subtraction relies on the table returning a pointer into the same vector. A miss leaves
    // place alone, so the section found earlier can still be hit.
    if (found != nullptr) place = static_cast<std::size_t>(found - sections.data());
    return found;
}

// The key's value when it is there and not empty.
std::optional<std::u16string_view> NonEmpty(const SkinTable::Key* key) {
    if (key == nullptr || key->value().empty()) return std::nullopt;
    return key->value();
}

// A missing section, a missing key and an empty value all give nothing, so the caller goes on to
// its next step in each case.
std::optional<std::u16string_view> FindValue(const SkinTable& table, const NormalizedName& section,
                                             const NormalizedName& key, std::size_t& place) {
    const SkinTable::Section* inner = FindSection(table, section, place);
    if (inner == nullptr) return std::nullopt;
    return NonEmpty(table.FindKey(*inner, key.view()));
}

// The marker is recognised by its text, not its address. With a default of 5, "-------" gives 5,
// and other text goes to LeadingInteger.
std::int32_t IntegerOrDefault(std::u16string_view text, std::int32_t defaultValue) {
    return text == kMissingValueMarker ? defaultValue : LeadingInteger(text);
}

// The search order, over names lower-cased once for both files and hashed only if an index is
// searched.
FoundOption FindNormalizedOption(const SkinContext& context, const NormalizedName& sectionName,
                                 const NormalizedName& keyName, bool useCommon, SectionMemo& memo) {
    // With an empty section the module's table is skipped, so such a query can be answered by the
    // common key alone, and by nothing without useCommon.
    if (!sectionName.view().empty()) {
        if (const auto value =
                FindValue(context.moduleSkin, sectionName, keyName, memo.modulePlace))
            return {value, OptionSource::module};
    }
    if (!useCommon) return {};
    // An empty section normalises to the empty name, which no section has.
    if (const auto value = FindValue(context.commonSkin, sectionName, keyName, memo.commonPlace))
        return {value, OptionSource::commonSection};
    // Reached when the common file lacks the section, or the section lacks the key or holds it
    // empty. If the module has the key empty and the common section has it as "red", "red" was
    // returned above and this step does not run.
    if (const auto value =
            NonEmpty(context.commonSkin.FindKeyAlone(keyName.view(), keyName.hash())))
        return {value, OptionSource::keyAlone};
    return {};
}

}  // namespace

FoundOption FindOption(const SkinContext& context, std::u16string_view section,
                       std::u16string_view key, bool useCommon) {
    // Starts with no places and is dropped on return, so both tables are searched in full.
    SectionMemo unused;
    return FindOption(context, section, key, useCommon, unused);
}

FoundOption FindOption(const SkinContext& context, std::u16string_view section,
                       std::u16string_view key, bool useCommon, SectionMemo& memo) {
    // The two temporary names live until the call returns. That is long enough, because the value
    // found is a view into the tables and not into them.
    return FindNormalizedOption(context, NormalizedName(section), NormalizedName(key), useCommon,
                                memo);
}

std::u16string_view LookupOption(const SkinContext& context, std::u16string_view section,
                                 std::u16string_view key, std::u16string_view defaultValue,
                                 bool useCommon) {
    const FoundOption found = FindOption(context, section, key, useCommon);
    // The default comes back as the view passed in, so its text must outlive the caller's use of
    // the result.
    return found.value.value_or(defaultValue);
}

std::u16string ListSectionKeys(const SkinContext& context, std::u16string_view section,
                               std::u16string_view separator, std::u16string_view defaultValue) {
    std::u16string result;
    if (!section.empty()) {
        const NormalizedName sectionName(section);
        const SkinTable::Section* inner =
            context.moduleSkin.FindSection(sectionName.view(), sectionName.hash());
        // The common section stands in only when the module has no such section; the two are not
        // merged. A module section without keys therefore gives defaultValue, even if the common
        // one has some.
        if (inner == nullptr)
            inner = context.commonSkin.FindSection(sectionName.view(), sectionName.hash());
        if (inner != nullptr) {
            for (const SkinTable::Key& key : *inner) {
                // Puts the separator between keys and not before the first: keys a and b with "|"
                // give "a|b". Keys with empty values are listed too.
                if (!result.empty()) result += separator;
                result += key.name();
            }
        }
    }
    if (result.empty()) result.assign(defaultValue);
    return result;
}

namespace {

// The answer for the file the option's value names, which find(subFolder, value) checks on disk.
template <typename Find>
std::u16string FileAnswer(const SkinContext& context, std::u16string_view section,
                          std::u16string_view key, std::u16string_view defaultValue, bool useCommon,
                          Find find) {
    const FoundOption found = FindOption(context, section, key, useCommon);
    // A value too long for any Windows path names no file, on either build, and costs nothing.
    if (found.value && found.value->size() <= kLongestPath) {
        // Both common steps, by section and by key alone, read the common file, so their values
        // name files in the common folder.
        const bool fromModule = found.source == OptionSource::module;
        const std::u16string_view subFolder =
            fromModule ? std::u16string_view(context.moduleName) : std::u16string_view(u"common");
        // A theme's value must not name a file outside the theme, by its text or through a link:
        // such a value counts as a file that does not exist.
        if (StaysInsideTheme(subFolder, *found.value)) {
            // The text was judged first, so a value that leaves the theme by its spelling costs no
            // disk access. An empty path from find counts as no file and gives the default.
            std::optional<std::u16string> file = find(subFolder, *found.value);
            if (file && !file->empty()) return std::move(*file);
        }
    }
    return std::u16string(defaultValue);
}

}  // namespace

std::u16string LookupSkinFile(SkinContext& context, std::u16string_view section,
                              std::u16string_view key, std::u16string_view defaultValue,
                              bool useCommon) {
    return FileAnswer(context, section, key, defaultValue, useCommon,
                      [&](std::u16string_view subFolder, std::u16string_view value) {
                          // Runs once a value has passed the tests in FileAnswer, so a query
                          // without one does not ask for the theme folder. The value must be
                          // passed on as the view from the tables, not as a copy, since Find uses
                          // its address as the key of the kept check.
                          return context.fileAnswers.Find(GetCurrentThemeFolder(context), subFolder,
                                                          value);
                      });
}

// The option still comes from this context's tables; the other theme supplies just the folder.
// Nothing is kept between calls, so each one that reaches find checks the disk again.
std::u16string LookupSkinFileIn(const SkinContext& context, const std::u16string& themeFolder,
                                std::u16string_view section, std::u16string_view key,
                                std::u16string_view defaultValue, bool useCommon) {
    return FileAnswer(context, section, key, defaultValue, useCommon,
                      [&](std::u16string_view subFolder, std::u16string_view value) {
                          // For the module "clock" and the value "a.bmp", this joins themeFolder,
                          // "clock", a separator and "a.bmp".
                          std::u16string path = themeFolder;
                          path += subFolder;
                          path += platform::PathSeparator();
                          path += value;
                          return platform::FindFileInside(themeFolder, platform::NativePath(path));
                      });
}

OptionAnswer<std::int32_t> LookupInteger(const SkinContext& context, std::u16string_view section,
                                         std::u16string_view key, std::int32_t defaultValue,
                                         bool useCommon) {
    // With the marker as default, the text returned shows whether a value was found, which the
    // number cannot: it may equal defaultValue either way.
    const std::u16string_view text =
        LookupOption(context, section, key, kMissingValueMarker, useCommon);
    return {IntegerOrDefault(text, defaultValue), text};
}

OptionAnswer<ControlRectangle> LookupControlRectangle(const SkinContext& context,
                                                      std::u16string_view section, bool useCommon) {
    OptionAnswer<ControlRectangle> answer{};
    // Four keys of one section: lower-cased once, and found once in each table.
    const NormalizedName sectionName(section);
    // Shared by the four reads: once one has found the section in a table, the later ones try that
    // place first. Each key still walks the search order alone, so Left may come from the module
    // and Top from the common file.
    SectionMemo memo;
    const auto read = [&](std::u16string_view key) {
        answer.text =
            FindNormalizedOption(context, sectionName, NormalizedName(key), useCommon, memo)
                .value.value_or(kMissingValueMarker);
        // A missing key counts as 0, whatever the other three gave.
        return IntegerOrDefault(answer.text, 0);
    };
    // Each read replaces answer.text, so moving these statements would change which key's text is
    // returned.
    answer.value.left = read(u"Left");
    answer.value.top = read(u"Top");
    answer.value.width = read(u"Width");
    answer.value.height = read(u"Height");
    return answer;
}

}  // namespace veneerkit
