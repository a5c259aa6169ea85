/*
 * Lists the installed themes, shows the selected one, or stores a new selection, printing JSON or
 * plain text as the style asks. Each command works on a SkinContext of its own, so nothing is
 * carried from one to the next. The two that report share ReadSelection, which keeps the stored
 * name apart from the theme that is really in effect, since the two can differ.
 */
#include <nlohmann/json.hpp>

#include "commands.h"
#include "console_output.h"
#include "platform/platform.h"
#include "theme/theme_catalogue.h"
#include "theme/theme_selection.h"
#include "tool_error.h"
#include "utf8_text.h"

namespace veneerkit::tool {

namespace {

// The store-selected theme as a host would load it: the stored name, and the installed theme
// it falls back to when no theme bears that name.
struct Selection {
    std::u16string storedName;
    // Stays empty when no catalogue entry has the resolved folder.
    std::u16string themeName;
    std::u16string folder;  // without a trailing separator; empty when no theme is installed
};

// Works backwards from the resolved folder to its theme name, because after a fallback the stored
// name is not the name of the theme in use.
Selection ReadSelection(SkinContext& context) {
    Selection selection;
    selection.storedName = GetCurrentThemeName(context, 1);
    std::u16string folder = GetCurrentThemeFolder(context);
    // Must come before pop_back, which is undefined on an empty string; the stored name is still
    // returned.
    if (folder.empty()) return selection;
    folder.pop_back();
    for (const auto& [name, themeFolder] : context.themeFolders) {
        // There is no break, so if two names share a folder, the last one in the iteration wins.
        if (themeFolder == folder) selection.themeName = name;
    }
    selection.folder = folder;
    return selection;
}

std::string InstalledList(SkinContext& context) {
    const std::u16string names = GetAllThemesName(context, u", ");
    return names.empty() ? "none" : platform::EncodeUtf8(names);
}

}  // namespace

int RunThemes(const OutputStyle& style) {
    SkinContext context;
    LoadAllThemeAndPath(context, 1);
    const Selection selection = ReadSelection(context);
    Json themes = Json::array();
    const auto count = static_cast<int>(GetAllThemesCount(context));
    for (int index = 0; index < count; ++index) {
        const std::u16string& name = GetThemeNameByIndex(context, index);
        const std::u16string& folder = GetThemePathByIndex(context, index);
        // Compared with the resolved name, not the stored one, so a fallback theme gets the mark
        // when the stored theme is missing.
        const bool selected = name == selection.themeName;
        if (style.json) {
            themes.push_back({{"name", platform::EncodeUtf8(name)},
                              {"folder", platform::EncodeUtf8(folder)},
                              {"selected", selected}});
        } else {
            PrintFields({(selected ? "* " : "  ") + platform::EncodeUtf8(name),
                         platform::EncodeUtf8(folder)});
        }
    }
    // With no theme installed, JSON still carries an empty array, while plain text says so in a
    // sentence.
    if (style.json) {
        PrintJson({{"skinsFolder", platform::EncodeUtf8(GetSkinsFolder())}, {"themes", themes}});
    } else if (count == 0) {
        PrintLine("no theme is installed in " + platform::EncodeUtf8(GetSkinsFolder()));
    }
    return 0;
}

// Returns 0 whatever it finds, so a script must read the output to learn whether the stored theme
// is installed. If "A" is stored but only "B" is installed and chosen as the fallback, JSON gives
// stored "A", installed false and theme "B", and plain text prints B, its folder and a note about
// A. A default Json() prints as null, which sets "no theme" apart from an empty name.
int RunCurrent(const OutputStyle& style) {
    SkinContext context;
    const Selection selection = ReadSelection(context);
    const bool installed = ThemeExists(context, selection.storedName) != 0;
    if (style.json) {
        PrintJson(
            {{"stored", platform::EncodeUtf8(selection.storedName)},
             {"installed", installed},
             {"theme",
              selection.folder.empty() ? Json() : Json(platform::EncodeUtf8(selection.themeName))},
             {"folder",
              selection.folder.empty() ? Json() : Json(platform::EncodeUtf8(selection.folder))}});
    } else if (selection.folder.empty()) {
        PrintFields({platform::EncodeUtf8(selection.storedName), "(no theme is installed)"});
    } else if (installed) {
        PrintFields(
            {platform::EncodeUtf8(selection.themeName), platform::EncodeUtf8(selection.folder)});
    } else {
        PrintFields({platform::EncodeUtf8(selection.themeName),
                     platform::EncodeUtf8(selection.folder),
                     "(stored " + Quoted(selection.storedName) + " is not installed)"});
    }
    return 0;
}

int RunUse(const OutputStyle& style, const std::u16string& displayName, bool force) {
    if (displayName.empty()) throw ToolError(kExitUsage, "the theme name is empty");
    SkinContext context;
    // With force the lookup is skipped altogether, so a name that is not installed can be stored.
    if (!force && ThemeExists(context, displayName) == 0) {
        throw ToolError(kExitUsage, "no installed theme is named " + Quoted(displayName) +
                                        " (installed: " + InstalledList(context) +
                                        "; --force stores it anyway)");
    }
    if (SetThemeName(displayName) == 0) {
        // Asked only after the store has refused, to tell a library that did not load from a write
        // that failed.
        const bool bound = platform::BindSettingsStore() != nullptr;
        throw ToolError(kExitNegative,
                        "the settings store did not take " + Quoted(displayName) +
                            (bound ? "" : " (the store library could not be loaded)"));
    }
    if (style.json)
        PrintJson({{"selected", platform::EncodeUtf8(displayName)}});
    else
        PrintLine("selected " + platform::EncodeUtf8(displayName));
    return 0;
}

}  // namespace veneerkit::tool
