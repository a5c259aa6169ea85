// What each command found, before it is written: the text writer and the JSON writer each print
// every one of these, so that a command never asks which output was chosen. lint alone writes as
// it goes, its findings being as many as a theme makes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "checks/theme_lint.h"
#include "package/theme_packages.h"
#include "skin/option_lookup.h"
#include "theme_files/module_view.h"

namespace veneerkit::tool {

struct OptionQuery {
    std::u16string module;
    std::u16string section;
    std::u16string key;
    bool useCommon = false;
};

struct ThemeListing {
    struct Entry {
        std::u16string name;
        std::u16string folder;
        bool selected = false;
    };
    std::u16string skinsFolder;
    std::vector<Entry> themes;  // in catalogue order
};

struct CurrentTheme {
    std::u16string storedName;
    bool installed = false;      // whether an installed theme bears the stored name
    std::u16string themeName;    // the theme a host loads
    std::u16string themeFolder;  // empty when no theme is installed
};

struct SelectedTheme {
    std::u16string name;
};

struct TextAnswer {
    OptionQuery query;
    ResolvedOption option;
};

struct KeysAnswer {
    OptionQuery query;  // its key and useCommon are not part of the question
    std::vector<std::u16string> keys;
};

struct FileAnswer {
    OptionQuery query;
    ResolvedOption option;
    std::u16string path;
};

struct IntegerAnswer {
    OptionQuery query;
    ResolvedOption option;
    std::int32_t integer = 0;
};

struct RectangleAnswer {
    OptionQuery query;  // its key is not part of the question
    ControlRectangle rectangle{};
};

struct ColourAnswer {
    OptionQuery query;
    ResolvedOption option;
    std::int32_t colour = 0;  // the Windows colour value, red in the low byte
};

struct ModuleDump {
    struct Key {
        std::u16string key;
        ResolvedOption option;
        std::u16string file;  // that answered, as the OS names it
    };
    struct Section {
        std::u16string name;
        std::vector<Key> keys;
    };
    std::u16string module;
    std::u16string themeName;
    std::u16string themeFolder;
    std::u16string moduleFile;
    std::u16string commonFile;
    std::vector<Section> sections;
    // What the last lookup step offers to every section: the common file's keys by name alone.
    std::vector<std::pair<std::u16string, std::u16string>> anySection;
};

struct LintResult {
    std::vector<std::u16string> themes;  // the folder names checked
    LintReport report;                   // findings sorted
    // The skins folder as the user names it, with a separator at its end: the findings' files
    // are printed below it.
    std::u16string shownSkinsFolder;
    std::optional<std::u16string> schemaFile;  // the schema checked against, as the user names it
    std::string checkedAgainst;  // what names and kinds were checked against, in a sentence

    // A finding's file as lint prints it.
    std::u16string ShownFile(const LintFinding& finding) const {
        return shownSkinsFolder + finding.file;
    }
};

struct WrittenPage {
    std::string output;  // the file, UTF-8 as given
    std::size_t bytes = 0;
};

struct WrittenSchema {
    std::string output;  // the file, UTF-8 as given
    std::size_t modules = 0;
    std::size_t sections = 0;
    std::size_t keys = 0;
};

struct CreatedTheme {
    std::u16string displayName;
    CreatedFolder created;
    LintResult lint;  // of the new theme
};

struct PackedTheme {
    std::u16string theme;    // its folder name
    std::string output;      // the package, UTF-8 as given
    LintResult lint;         // run first
    std::size_t errors = 0;  // findings of error severity, which stop the pack without --force
    bool written = false;
    PackOutcome outcome;  // when written
};

struct InstalledTheme {
    InstallOutcome outcome;
    LintResult lint;  // of the installed theme
};

struct RemovedTheme {
    std::optional<std::u16string> displayName;  // when the catalogue listed it
    ThemeFolder theme;
};

using CommandResult =
    std::variant<ThemeListing, CurrentTheme, SelectedTheme, TextAnswer, KeysAnswer, FileAnswer,
                 IntegerAnswer, RectangleAnswer, ColourAnswer, ModuleDump, WrittenPage,
                 WrittenSchema, CreatedTheme, PackedTheme, InstalledTheme, RemovedTheme>;

struct CommandOutcome {
    CommandOutcome(CommandResult found, int status = 0, std::vector<std::string> lines = {})
        : result(std::move(found)), exitStatus(status), warnings(std::move(lines)) {}
    // Of a command that wrote its output as it ran.
    explicit CommandOutcome(int status) : exitStatus(status) {}

    std::optional<CommandResult> result;  // nothing when the command wrote its output itself
    int exitStatus = 0;
    // Lines for stderr, whatever the output format: what the answer may not mean what the theme
    // author meant.
    std::vector<std::string> warnings;
};

}  // namespace veneerkit::tool
