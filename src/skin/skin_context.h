// Everything the library knows for one module: its name, its theme and that theme's skins.
#pragma once

#include <memory>
#include <string>

#include "ini/profile_document.h"
#include "skin/file_answers.h"
#include "tables/skin_table.h"
#include "theme/theme_catalogue.h"

namespace veneerkit {

struct SkinContext {
    SkinContext() = default;
    SkinContext(const SkinContext&) = delete;
    SkinContext& operator=(const SkinContext&) = delete;

    std::u16string moduleName;
    std::u16string themeName;        // the current theme, cached
    std::u16string storedThemeName;  // as last read from the settings store
    SkinTable commonSkin;            // the common skin file's, with its keys by name alone
    SkinTable moduleSkin;            // the module's own skin file's
    // The parses the two tables were built from, while they are still about.
    std::weak_ptr<const ProfileDocument> commonSource;
    std::weak_ptr<const ProfileDocument> moduleSource;
    ThemeCatalogue themes;    // its own, filled when first needed
    FileAnswers fileAnswers;  // what GetSkinsFile found in the tables' values
};

}  // namespace veneerkit
