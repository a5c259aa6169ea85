/*
 * Registers the dump subcommand and gathers what it shows: one ModuleView answers for the module,
 * and its sections, keys and answering files are copied into a ModuleDump for a writer to print.
 * Parsing fills two shared strings, and the run reads them afterwards.
 */
#include <memory>
#include <string>

#include "cli/commands.h"
#include "cli/queried_theme.h"
#include "theme_files/module_view.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

CommandOutcome RunDump(const std::u16string& module, const std::string& theme) {
    ModuleView view(module, ListedTheme{QueriedThemeName(theme)});
    ModuleDump dump;
    dump.module = module;
    dump.themeName = view.themeName();
    dump.themeFolder = view.themeFolder();
    dump.moduleFile = view.AnsweringFile(OptionSource::module);
    dump.commonFile = view.AnsweringFile(OptionSource::commonSection);
    for (const ViewedSection& section : view.Sections()) {
        ModuleDump::Section dumped{section.name, {}};
        // The answering file is asked for per key, by the option's own source, since keys of one
        // section can come from different files.
        for (const auto& [key, option] : section.options)
            dumped.keys.push_back({key, option, view.AnsweringFile(option.source)});
        dump.sections.push_back(std::move(dumped));
    }
    for (const SkinTable::Key& key : view.context().commonSkin.keysAlone())
        dump.anySection.emplace_back(key.name(), key.value());
    return {dump};
}

}  // namespace

void AddDumpCommand(CommandTable& table) {
    Command& dump = table.Add(
        "dump", "show every section and key a module sees, its value and which file answered");
    // Shared, because the parser writes these strings and the run reads them after this function
    // has returned.
    const auto module = std::make_shared<std::string>();
    const auto theme = std::make_shared<std::string>();
    dump.arguments->add_option("module", *module, "module name")->required();
    AddThemeOption(*dump.arguments, *theme);
    dump.run = [module, theme](const CommandSetting&) {
        return RunDump(platform::DecodeUtf8(*module), *theme);
    };
}

}  // namespace veneerkit::tool
