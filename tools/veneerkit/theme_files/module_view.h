// One module as a host sees it: its own SkinContext, loaded from a theme.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "skin/option_lookup.h"
#include "skin/skin_context.h"

namespace veneerkit::tool {

const char* SourceName(OptionSource source);

struct ResolvedOption {
    std::u16string value;
    OptionSource source = OptionSource::none;
};

// Every key a module sees in one section: its own and the common section's, lower-cased.
struct ViewedSection {
    std::u16string name;
    std::vector<std::pair<std::u16string, ResolvedOption>>
        options;  // key, resolved with the common file
};

// A theme by the display name the catalogue lists it under.
struct ListedTheme {
    std::u16string name;
};

class ModuleView {
public:
    // Loads the module's skins from the selected theme, as a host would; a ToolError when no
    // theme is installed or the theme has no readable common or module skin file.
    explicit ModuleView(std::u16string_view moduleName) : ModuleView(moduleName, ListedTheme{}) {}
    // The same from the listed theme of that display name, whichever is selected; from the
    // selected one for an empty name. The store is only read.
    ModuleView(std::u16string_view moduleName, ListedTheme theme);
    // The module as it would see the theme in themeFolder (no trailing separator), whichever
    // theme is selected; an empty moduleName sees the common file alone. A skin file that is
    // missing or lists no section leaves its maps empty.
    ModuleView(const std::u16string& themeFolder, std::u16string_view moduleName);
    ModuleView(const ModuleView&) = delete;
    ModuleView& operator=(const ModuleView&) = delete;

    SkinContext& context() { return context_; }
    const std::u16string& themeName() const { return themeName_; }
    const std::u16string& themeFolder() const { return themeFolder_; }
    const std::u16string& moduleFile() const { return moduleFile_; }
    const std::u16string& commonFile() const { return commonFile_; }

    // The option's value as LookupOption gives it (empty when missing), and which step gave it.
    ResolvedOption Resolve(std::u16string_view section, std::u16string_view key, bool useCommon);
    // The sections a lookup with the common file can reach, sorted, with every key.
    std::vector<ViewedSection> Sections();
    // The file that gave a value of that source, as the OS names it; empty for none.
    std::u16string AnsweringFile(OptionSource source) const;

private:
    SkinContext context_;
    std::u16string themeName_;
    std::u16string themeFolder_;
    std::u16string moduleFile_;
    std::u16string commonFile_;
};

}  // namespace veneerkit::tool
