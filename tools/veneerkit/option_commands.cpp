/*
 * Runs the commands that look up one option or one section of a module and print the answer as
 * text or JSON. Each loads a ModuleView for the module, makes sure there is something to report,
 * and then asks the library for the typed value. A missing answer leaves as a ToolError before
 * anything is printed, so a normal return is always 0.
 */
#include <algorithm>
#include <nlohmann/json.hpp>

#include "color/color_query.h"
#include "commands.h"
#include "console_output.h"
#include "module_view.h"
#include "rgb_colour.h"
#include "skin/option_lookup.h"
#include "tool_error.h"
#include "utf8_text.h"

namespace veneerkit::tool {

namespace {

// Names the query in error messages, for example "button [Normal] Color (with the common file)".
std::string Describe(const OptionQuery& query) {
    return platform::EncodeUtf8(query.module) + " [" + platform::EncodeUtf8(query.section) + "] " +
           platform::EncodeUtf8(query.key) + (query.useCommon ? " (with the common file)" : "");
}

// The fields that repeat the question in JSON output; commands that do not use one of them erase
// it afterwards.
Json QueryJson(const OptionQuery& query) {
    return {{"module", platform::EncodeUtf8(query.module)},
            {"section", platform::EncodeUtf8(query.section)},
            {"key", platform::EncodeUtf8(query.key)},
            {"common", query.useCommon}};
}

// The value the integer, file and colour queries work on; a ToolError when none is found.
ResolvedOption RequireOption(ModuleView& view, const OptionQuery& query) {
    ResolvedOption option = view.Resolve(query.section, query.key, query.useCommon);
    // Decided by the source and not by the text, so a key that is present with an empty value
    // counts as found.
    if (option.source == OptionSource::none)
        throw ToolError(kExitNegative, "no value for " + Describe(query));
    return option;
}

}  // namespace

// Prints the text as resolved, with no conversion; the JSON form also tells which lookup step
// supplied it.
int RunGet(const OutputStyle& style, const OptionQuery& query) {
    ModuleView view(query.module);
    const ResolvedOption option = RequireOption(view, query);
    if (style.json) {
        Json out = QueryJson(query);
        out["value"] = platform::EncodeUtf8(option.value);
        out["source"] = SourceName(option.source);
        PrintJson(out);
    } else {
        PrintLine(platform::EncodeUtf8(option.value));
    }
    return 0;
}

// Lists the keys of the section and ignores the query's own key.
int RunKeys(const OutputStyle& style, const OptionQuery& query) {
    ModuleView view(query.module);
    // A key never holds a line break, so one serves as the separator.
    std::u16string_view rest = ListSectionKeys(view.context(), query.section, u"\n", u"");
    // An absent section and one without keys both end here, with the same message.
    if (rest.empty())
        throw ToolError(kExitNegative, "no keys in " + platform::EncodeUtf8(query.module) + " [" +
                                           platform::EncodeUtf8(query.section) + "]");
    Json keys = Json::array();
    while (!rest.empty()) {
        // The last key has no separator after it, so a failed search is cut back to the end of the
        // text.
        const auto end = std::min(rest.find(u'\n'), rest.size());
        const std::string key = platform::EncodeUtf8(rest.substr(0, end));
        // Also steps over the separator. For "A\nB" the first round takes "A" and removes two
        // units; the second takes "B" and removes just the one left.
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (style.json)
            keys.push_back(key);
        else
            PrintLine(key);
    }
    if (style.json) {
        Json out = QueryJson(query);
        // The listing used neither field, so the output must not suggest that they mattered.
        out.erase("key");
        out.erase("common");
        out["keys"] = keys;
        PrintJson(out);
    }
    return 0;
}

// Resolves the raw value first, so that a missing key and a value that names no file give
// different errors.
int RunFile(const OutputStyle& style, const OptionQuery& query) {
    ModuleView view(query.module);
    const ResolvedOption option = RequireOption(view, query);
    // The empty default makes an empty path mean that no file was found.
    const std::u16string path =
        LookupSkinFile(view.context(), query.section, query.key, u"", query.useCommon ? 1 : 0);
    if (path.empty()) {
        throw ToolError(kExitNegative, Describe(query) + " = " + Quoted(option.value) +
                                           " names no existing file inside the theme");
    }
    if (style.json) {
        Json out = QueryJson(query);
        out["value"] = platform::EncodeUtf8(option.value);
        out["path"] = platform::EncodeUtf8(path);
        out["source"] = SourceName(option.source);
        PrintJson(out);
    } else {
        PrintLine(platform::EncodeUtf8(path));
    }
    return 0;
}

// The lookup returns its default of 0 for a missing option, so RequireOption runs first; a printed
// 0 then never stands for a missing key.
int RunInt(const OutputStyle& style, const OptionQuery& query) {
    ModuleView view(query.module);
    const ResolvedOption option = RequireOption(view, query);
    const std::int32_t number =
        LookupInteger(view.context(), query.section, query.key, 0, query.useCommon ? 1 : 0);
    if (style.json) {
        Json out = QueryJson(query);
        out["value"] = platform::EncodeUtf8(option.value);
        out["integer"] = number;
        out["source"] = SourceName(option.source);
        PrintJson(out);
    } else {
        PrintLine(std::to_string(number));
    }
    return 0;
}

// Reads four fixed keys of the section and not the query's key.
int RunRect(const OutputStyle& style, const OptionQuery& query) {
    ModuleView view(query.module);
    bool anyGiven = false;
    // One of the four is enough, and after the first hit the remaining keys are not resolved.
    for (const char16_t* key : {u"Left", u"Top", u"Width", u"Height"})
        anyGiven = anyGiven ||
                   view.Resolve(query.section, key, query.useCommon).source != OptionSource::none;
    // The rectangle on its own would not show whether any of its numbers came from the theme, so a
    // section without all four is refused here.
    if (!anyGiven)
        throw ToolError(kExitNegative, "no Left, Top, Width or Height in " +
                                           platform::EncodeUtf8(query.module) + " [" +
                                           platform::EncodeUtf8(query.section) + "]");
    const ControlRectangle rectangle =
        LookupControlRectangle(view.context(), query.section, query.useCommon ? 1 : 0);
    if (style.json) {
        Json out = QueryJson(query);
        // The answer comes from four keys, so a single key is left out; the common flag stays
        // because it affected the lookup.
        out.erase("key");
        out["left"] = rectangle.left;
        out["top"] = rectangle.top;
        out["width"] = rectangle.width;
        out["height"] = rectangle.height;
        PrintJson(out);
    } else {
        PrintLine("Left=" + std::to_string(rectangle.left) + " Top=" +
                  std::to_string(rectangle.top) + " Width=" + std::to_string(rectangle.width) +
                  " Height=" + std::to_string(rectangle.height));
    }
    return 0;
}

// As with integers, the option must exist before the lookup, whose default of 0 is itself a
// colour.
int RunColor(const OutputStyle& style, const OptionQuery& query) {
    ModuleView view(query.module);
    const ResolvedOption option = RequireOption(view, query);
    const std::int32_t colour =
        LookupColor(view.context(), query.section, query.key, 0, query.useCommon ? 1 : 0);
    if (style.json) {
        Json out = QueryJson(query);
        out["value"] = platform::EncodeUtf8(option.value);
        out["color"] = colour;
        // Made from the same number as the decimal field, so the two forms cannot disagree.
        out["hex"] = HexRgb(RgbOf(colour));
        out["source"] = SourceName(option.source);
        PrintJson(out);
    } else {
        PrintLine(std::to_string(colour) + " " + HexRgb(RgbOf(colour)));
    }
    return 0;
}

}  // namespace veneerkit::tool
