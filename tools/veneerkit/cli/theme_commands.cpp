/*
 * Lists the installed themes, shows the selected one, stores a new selection, and registers the
 * commands for these. Each run builds its own SkinContext, so no catalogue state passes from one
 * command to the next. Listing and showing share ReadSelection, which fetches the stored name and
 * the folder in use separately, so that a fallback to another theme can be told from a stored name
 * that is installed.
 */
#include <memory>

#include "cli/commands.h"
#include "platform/platform.h"
#include "skin/current_theme.h"
#include "theme/theme_catalogue.h"
#include "theme/theme_selection.h"
#include "theme_files/theme_folder.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// The store-selected theme as a host would load it: the stored name, and the installed theme
// it falls back to when no theme bears that name.
CurrentTheme ReadSelection(SkinContext& context) {
    CurrentTheme selection;
    selection.storedName = GetCurrentThemeName(context, true);
    std::u16string folder = GetCurrentThemeFolder(context);
    // The theme name and folder stay empty here, which the text output reads as no theme
    // installed. The return also keeps pop_back off an empty string, where it is undefined.
    if (folder.empty()) return selection;
    // Catalogue entries are compared without the folder's last character: "Dark/" has to become
    // "Dark" to match.
    folder.pop_back();
    // Looks the name up backwards, from folder to name. The loop does not stop at a match, so if
    // two names shared a folder the later one would win.
    for (const auto& [name, themeFolder] : context.themes.entries()) {
        if (themeFolder == folder) selection.themeName = name;
    }
    selection.themeFolder = folder;
    return selection;
}

std::string InstalledList(SkinContext& context) {
    const std::u16string names = context.themes.JoinedNames(u", ");
    return names.empty() ? "none" : platform::EncodeUtf8(names);
}

CommandOutcome RunThemes() {
    SkinContext context;
    context.themes.Reload(true);
    const CurrentTheme selection = ReadSelection(context);
    ThemeListing listing;
    listing.skinsFolder = GetSkinsFolder();
    const auto count = static_cast<int>(context.themes.Count());
    for (int index = 0; index < count; ++index) {
        const std::u16string& name = context.themes.NameAt(index);
        // Compared with the name of the theme in use, not the stored name, so the mark lands on
        // the fallback theme when the stored one is not installed.
        listing.themes.push_back(
            {name, context.themes.FolderAt(index), name == selection.themeName});
    }
    return {listing};
}

CommandOutcome RunCurrent() {
    SkinContext context;
    CurrentTheme selection = ReadSelection(context);
    // False with a folder set means that the theme shown is a fallback.
    selection.installed = context.themes.Contains(selection.storedName);
    return {selection};
}

struct UseArguments {
    std::string name;
    bool force = false;  // store a name that no installed theme bears
};

CommandOutcome RunUse(const UseArguments& arguments) {
    std::u16string displayName = platform::DecodeUtf8(arguments.name);
    if (displayName.empty()) throw ToolError(kExitUsage, "the theme name is empty");
    SkinContext context;
    // A display name is tried first, then a folder name. With force neither lookup is made, so a
    // folder name is stored exactly as typed.
    if (!arguments.force && !context.themes.Contains(displayName)) {
        try {
            // The store holds display names; a folder name stands for the theme it lists.
            displayName = ListedThemeName(displayName);
        } catch (const ToolError&) {
            // When the lookup throws, the assignment has not happened, so displayName still holds
            // what the user typed.
            throw ToolError(kExitUsage, "no installed theme is named " + Quoted(displayName) +
                                            " (installed: " + InstalledList(context) +
                                            "; --force stores it anyway)");
        }
    }
    if (!SelectTheme(displayName)) {
        // Asked only to word the message: a store that could not be loaded is told apart from one
        // that did not take the name.
        const bool bound = platform::BindSettingsStore() != nullptr;
        throw ToolError(kExitNegative,
                        "the settings store did not take " + Quoted(displayName) +
                            (bound ? "" : " (the store library could not be loaded)"));
    }
    return {SelectedTheme{displayName}};
}

}  // namespace

void AddThemeCommands(CommandTable& table) {
    table.Add("themes", "list the installed themes in catalogue order; * marks the selected one")
        .run = [](const CommandSetting&) { return RunThemes(); };
    table.Add("current", "show the selected theme and its folder").run = [](const CommandSetting&) {
        return RunCurrent();
    };

    Command& use = table.Add("use", "select a theme in the settings store");
    const auto arguments = std::make_shared<UseArguments>();
    use.arguments->add_option("name", arguments->name, "display name or folder name of the theme")
        ->required();
    use.arguments->add_flag("--force", arguments->force,
                            "store the name even when no installed theme bears it");
    use.run = [arguments](const CommandSetting&) { return RunUse(*arguments); };
}

}  // namespace veneerkit::tool
