/*
 * Answers queries about the options in one section of a module's skin file. AddOptionCommands
 * makes a subcommand of each row in kQueryCommands; when run, it decodes the arguments into an
 * OptionQuery, opens a ModuleView for the theme and calls the row's function. The queries for a
 * single key go through RequireOption first, so a missing value ends in a ToolError before an
 * answer is made. The integer, rectangle and colour answers come from the library's lookups, while
 * the raw text is checked separately to produce warnings.
 */
#include <algorithm>
#include <memory>

#include "checks/value_kind.h"
#include "cli/commands.h"
#include "cli/queried_theme.h"
#include "color/color_query.h"
#include "skin/option_lookup.h"
#include "theme_files/module_view.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// Names the option in messages: module m, section s and key k with useCommon set give "m [s] k
// (with the common file)".
std::string Describe(const OptionQuery& query) {
    return platform::EncodeUtf8(query.module) + " [" + platform::EncodeUtf8(query.section) + "] " +
           platform::EncodeUtf8(query.key) + (query.useCommon ? " (with the common file)" : "");
}

// The value the integer, file and colour queries work on; a ToolError when none is found.
ResolvedOption RequireOption(ModuleView& view, const OptionQuery& query) {
    // Absence is judged by the source and not by the text being empty.
    ResolvedOption option = view.Resolve(query.section, query.key, query.useCommon);
    if (option.source == OptionSource::none)
        throw ToolError(kExitNegative, "no value for " + Describe(query));
    return option;
}

// The value is the library's answer all the same; the line says what it reads.
std::vector<std::string> ColourWarning(const OptionQuery& query, const ResolvedOption& option) {
    if (ReadColour(option.value).readAsMeant) return {};
    return {Describe(query) + " = " + Quoted(option.value) +
            " is not a colour the library reads as written; it reads #RRGGBB, or r,g,b with "
            "numbers 0-255"};
}

std::vector<std::string> IntegerWarning(const OptionQuery& query, const ResolvedOption& option) {
    // For a value of 12px the answer is 12 and this warning goes with it; for px the answer is 0.
    if (ReadInteger(option.value).whole) return {};
    return {Describe(query) + " = " + Quoted(option.value) +
            " is not a whole number; the library reads the decimal digits it begins with (after "
            "blanks and one sign), 0 without any"};
}

CommandOutcome RunGet(const OptionQuery& query, ModuleView& view) {
    return {TextAnswer{query, RequireOption(view, query)}};
}

// The query's useCommon plays no part here, which is why the keys row in kQueryCommands does not
// offer --common.
CommandOutcome RunKeys(const OptionQuery& query, ModuleView& view) {
    // A key never holds a line break, so one serves as the separator.
    const std::u16string keys = ListSectionKeys(view.context(), query.section, u"\n", u"");
    std::u16string_view rest = keys;
    // An empty list is a failure with its own exit status, not an empty answer.
    if (rest.empty())
        throw ToolError(kExitNegative, "no keys in " + platform::EncodeUtf8(query.module) + " [" +
                                           platform::EncodeUtf8(query.section) + "]");
    KeysAnswer answer{query, {}};
    while (!rest.empty()) {
        // The last key has no separator after it, so find gives npos and min turns that into the
        // remaining length. With "a\nbc" the first round takes "a" and drops 2 characters; the
        // second takes "bc", where end + 1 is 3 but only the 2 left are dropped, and the loop
        // ends.
        const auto end = std::min(rest.find(u'\n'), rest.size());
        answer.keys.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return {answer};
}

CommandOutcome RunFile(const OptionQuery& query, ModuleView& view) {
    const ResolvedOption option = RequireOption(view, query);
    // The key is known to have a value by now, so an empty path means that the value names no
    // usable file. The two failures thus get different messages.
    const std::u16string path =
        LookupSkinFile(view.context(), query.section, query.key, u"", query.useCommon);
    if (path.empty()) {
        throw ToolError(kExitNegative, Describe(query) + " = " + Quoted(option.value) +
                                           " names no existing file inside the theme");
    }
    return {FileAnswer{query, option, path}};
}

CommandOutcome RunInt(const OptionQuery& query, ModuleView& view) {
    // Throws when the key has no value, so the default of 0 passed to the lookup below does not
    // stand in for a missing key.
    const ResolvedOption option = RequireOption(view, query);
    return {IntegerAnswer{
                query, option,
                LookupInteger(view.context(), query.section, query.key, 0, query.useCommon).value},
            0, IntegerWarning(query, option)};
}

// The edges are resolved one by one only to see whether any is given and which are badly written;
// the rectangle itself comes from LookupControlRectangle. One given edge is enough for an answer.
CommandOutcome RunRect(const OptionQuery& query, ModuleView& view) {
    bool anyGiven = false;
    std::string notWhole;
    for (const char16_t* key : {u"Left", u"Top", u"Width", u"Height"}) {
        const ResolvedOption edge = view.Resolve(query.section, key, query.useCommon);
        if (edge.source == OptionSource::none) continue;
        anyGiven = true;
        // Badly written edges share one warning: if Left and Width are not whole, it lists "Left =
        // ..., Width = ..." after the section.
        if (!ReadInteger(edge.value).whole)
            notWhole += (notWhole.empty() ? "" : ", ") + platform::EncodeUtf8(key) + " = " +
                        Quoted(edge.value);
    }
    if (!anyGiven)
        throw ToolError(kExitNegative, "no Left, Top, Width or Height in " +
                                           platform::EncodeUtf8(query.module) + " [" +
                                           platform::EncodeUtf8(query.section) + "]");
    std::vector<std::string> warnings;
    if (!notWhole.empty())
        warnings.push_back(platform::EncodeUtf8(query.module) + " [" +
                           platform::EncodeUtf8(query.section) + "] " + notWhole +
                           ": not a whole number; the rectangle query reads Left, Top, Width and "
                           "Height as whole numbers, each by the decimal digits it begins with");
    return {
        RectangleAnswer{
            query, LookupControlRectangle(view.context(), query.section, query.useCommon).value},
        0, warnings};
}

CommandOutcome RunColor(const OptionQuery& query, ModuleView& view) {
    const ResolvedOption option = RequireOption(view, query);
    // A badly written colour still gives an answer and exit status 0, with the warning beside it.
    return {ColourAnswer{
                query, option,
                LookupColor(view.context(), query.section, query.key, 0, query.useCommon).value},
            0, ColourWarning(query, option)};
}

struct QueryArguments {
    std::string module;
    std::string section;
    std::string key;
    bool useCommon = false;
    std::string theme;  // none: the selected theme

    // Called when the command runs, not when it is registered, because the parser has not filled
    // the strings before then.
    OptionQuery ToQuery() const {
        return {platform::DecodeUtf8(module), platform::DecodeUtf8(section),
                platform::DecodeUtf8(key), useCommon};
    }
};

// One row per query. takesKey and takesCommon decide which arguments are registered; for a query
// without them, key stays empty and useCommon stays false.
struct QueryCommand {
    const char* name;
    const char* description;
    CommandOutcome (*run)(const OptionQuery&, ModuleView&);
    bool takesKey;
    bool takesCommon;
};

constexpr QueryCommand kQueryCommands[] = {
    {"get", "print the text of a key", RunGet, true, true},
    {"keys", "list a section's keys, lower-cased and sorted", RunKeys, false, false},
    {"file", "print the full path of the existing file a key names", RunFile, true, true},
    {"int", "print the integer a key's value begins with", RunInt, true, true},
    {"rect", "print a section's Left, Top, Width and Height", RunRect, false, true},
    {"color", "print a key's colour value and its #RRGGBB form", RunColor, true, true},
};

}  // namespace

// Each takes MODULE SECTION [KEY] [--common] [--theme THEME].
void AddOptionCommands(CommandTable& table) {
    for (const QueryCommand& query : kQueryCommands) {
        Command& command = table.Add(query.name, query.description);
        // The parser writes into these fields after this loop has ended, through references the
        // options hold. The copy of the pointer in command.run keeps them alive until then, and
        // each command has its own set.
        const auto arguments = std::make_shared<QueryArguments>();
        command.arguments
            ->add_option("module", arguments->module, "module name (its skin sub-folder)")
            ->required();
        command.arguments->add_option("section", arguments->section, "section of the skin file")
            ->required();
        // Positional arguments are filled in the order they are added, so the key has to come
        // after module and section.
        if (query.takesKey)
            command.arguments->add_option("key", arguments->key, "key in the section")->required();
        if (query.takesCommon)
            command.arguments->add_flag(
                "--common", arguments->useCommon,
                "let the theme's common skin file answer when the module's has no value");
        AddThemeOption(*command.arguments, arguments->theme);
        command.run = [arguments, run = query.run](const CommandSetting&) {
            const OptionQuery query = arguments->ToQuery();
            // Without --theme the name is empty, which leaves the choice to the selected theme.
            ModuleView view(query.module, ListedTheme{QueriedThemeName(arguments->theme)});
            return run(query, view);
        };
    }
}

}  // namespace veneerkit::tool
