/*
 * Dumps the options a module gets from the theme, as text lines written during the walk or as one
 * JSON object gathered on the same walk and printed at its end. RunDump builds a ModuleView, takes
 * the theme, the files and the sections from it, then goes through the common skin's keys by name
 * alone. Both styles share these loops, so a new field has to be added to both branches.
 */
#include <nlohmann/json.hpp>

#include "commands.h"
#include "console_output.h"
#include "module_view.h"
#include "platform/platform.h"
#include "utf8_text.h"

namespace veneerkit::tool {

namespace {

std::string AnsweringFile(const ModuleView& view, OptionSource source) {
    return platform::EncodeUtf8(view.AnsweringFile(source));
}

}  // namespace

int RunDump(const OutputStyle& style, const std::u16string& module) {
    ModuleView view(module);
    // Both names are asked for ahead of the walk because the text style prints them before the
    // sections, while JSON adds them last.
    const std::string moduleFile = AnsweringFile(view, OptionSource::module);
    const std::string commonFile = AnsweringFile(view, OptionSource::commonSection);
    Json sections = Json::array();
    if (!style.json) {
        PrintLine("theme " + Quoted(view.themeName()) + " in " +
                  platform::EncodeUtf8(view.themeFolder()));
        PrintLine("module file: " + moduleFile);
        PrintLine("common file: " + commonFile);
    }
    for (const ViewedSection& section : view.Sections()) {
        Json keys = Json::array();
        if (!style.json) PrintLine("[" + platform::EncodeUtf8(section.name) + "]");
        for (const auto& [key, option] : section.options) {
            if (style.json) {
                // The value is an array, so this list of name and value pairs is appended as one
                // object.
                keys.push_back({{"key", platform::EncodeUtf8(key)},
                                {"value", platform::EncodeUtf8(option.value)},
                                {"source", SourceName(option.source)},
                                {"file", AnsweringFile(view, option.source)}});
            } else {
                PrintFields(
                    {"  " + platform::EncodeUtf8(key) + " = " + platform::EncodeUtf8(option.value),
                     std::string("(") + SourceName(option.source) + ")"});
            }
        }
        if (style.json)
            sections.push_back({{"name", platform::EncodeUtf8(section.name)}, {"keys", keys}});
    }
    // What the last lookup step offers to every section: the common file's keys by name alone.
    Json anySection = Json::array();
    if (!style.json) PrintLine("[*] any section, by key alone from the common file");
    // These entries carry no section or source, so they go to a list of their own instead of into
    // sections.
    for (const auto& [key, value] : view.context().commonSkin.keysAlone()) {
        if (style.json)
            anySection.push_back(
                {{"key", platform::EncodeUtf8(key)}, {"value", platform::EncodeUtf8(value)}});
        else
            PrintFields({"  " + platform::EncodeUtf8(key) + " = " + platform::EncodeUtf8(value),
                         "(key alone)"});
    }
    // Nothing was printed on the way in this style, which keeps stdout a single JSON document.
    if (style.json) {
        PrintJson({{"module", platform::EncodeUtf8(module)},
                   {"theme", platform::EncodeUtf8(view.themeName())},
                   {"themeFolder", platform::EncodeUtf8(view.themeFolder())},
                   {"moduleFile", moduleFile},
                   {"commonFile", commonFile},
                   {"sections", sections},
                   {"anySection", anySection}});
    }
    return 0;
}

}  // namespace veneerkit::tool
