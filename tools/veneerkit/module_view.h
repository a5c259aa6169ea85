// One module as a host sees it: its own SkinContext, loaded from the selected theme.
#pragma once

#include <string>
#include <string_view>

#include "context/skin_context.h"
#include "skin/option_lookup.h"

namespace veneerkit::tool {

const char* SourceName(OptionSource source);

struct ResolvedOption {
    std::u16string value;
    OptionSource source = OptionSource::none;
};

class ModuleView {
public:
    // Loads the module's skins; a ToolError when no theme is installed or the selected theme has
    // no readable common or module skin file.
    explicit ModuleView(std::u16string_view moduleName);
    ModuleView(const ModuleView&) = delete;
    ModuleView& operator=(const ModuleView&) = delete;

    SkinContext& context() { return context_; }
    const std::u16string& themeName() const { return themeName_; }
    const std::u16string& themeFolder() const { return themeFolder_; }
    const std::u16string& moduleFile() const { return moduleFile_; }
    const std::u16string& commonFile() const { return commonFile_; }

    // The option's value as LookupOption gives it (empty when missing), and which step gave it.
    ResolvedOption Resolve(std::u16string_view section, std::u16string_view key, bool useCommon);

private:
    SkinContext context_;
    std::u16string themeName_;
    std::u16string themeFolder_;
    std::u16string moduleFile_;
    std::u16string commonFile_;
};

}  // namespace veneerkit::tool
