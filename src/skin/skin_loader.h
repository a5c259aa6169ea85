// Loads the selected theme's common skin file and a module's own skin file into its context.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "ini/profile_document.h"
#include "skin/skin_context.h"

namespace veneerkit {

// The theme folder followed by "common" and a separator.
std::u16string GetCommonFolder(SkinContext& context);
// The theme folder followed by the module name and a separator.
std::u16string GetModuleFolder(SkinContext& context);

// Re-reads the selected theme and loads both skin files; true when both listed a section. A file
// that lists none leaves the maps it would fill as they were.
bool LoadSkins(SkinContext& context, std::u16string_view name);
// Loads both skin files of the theme the context holds as current, the store unread; true when
// both listed a section.
bool LoadCurrentThemeSkins(SkinContext& context);
bool LoadCommonSkin(SkinContext& context, const std::u16string& path);
bool LoadModuleSkin(SkinContext& context, const std::u16string& path);
// The same from a file parsed before (a text an editor holds): a common file's with keysAlone.
bool LoadSkinDocument(const std::shared_ptr<const ProfileDocument>& document, SkinTable& target,
                      bool keysAlone);

}  // namespace veneerkit
