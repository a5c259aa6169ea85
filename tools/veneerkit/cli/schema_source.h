// The theme schema lint and preview check against: --schema FILE, else theme-schema.json in the
// skins folder when there is one.
#pragma once

#include <optional>
#include <string>

#include "checks/theme_schema.h"

namespace veneerkit::tool {

struct ChosenSchema {
    ThemeSchema schema;
    std::u16string shownFile;  // as the user names it
};

// Nothing when none is given and the skins folder has none; a ToolError with the usage status
// when the file cannot be read or is no schema. shownSkinsFolder is as ChooseSkinsFolder gives
// it.
std::optional<ChosenSchema> ChooseSchema(const std::optional<std::string>& given,
                                         const std::u16string& shownSkinsFolder);

}  // namespace veneerkit::tool
