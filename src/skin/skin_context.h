// Everything the library knows for one module: its name, its theme and that theme's skins.
#pragma once

#include <optional>
#include <string>

#include "platform/regular_file.h"
#include "skin/file_answers.h"
#include "tables/skin_table.h"
#include "theme/theme_catalogue.h"

namespace veneerkit {

struct SkinSource {
    std::u16string path;
    platform::FileVersion version;
};

struct SkinContext {
    SkinContext() = default;
    SkinContext(const SkinContext&) = delete;
    SkinContext& operator=(const SkinContext&) = delete;

    std::u16string moduleName;
    std::u16string themeName;        // the current theme, cached
    std::u16string storedThemeName;  // as last read from the settings store
    SkinTable commonSkin;            // the common skin file's, with its keys by name alone
    SkinTable moduleSkin;            // the module's own skin file's
    // The files the two tables were built from, at the versions read, when a later write is sure
    // to change those.
    std::optional<SkinSource> commonSource;
    std::optional<SkinSource> moduleSource;
    ThemeCatalogue themes;    // its own, filled when first needed
    FileAnswers fileAnswers;  // what GetSkinsFile found in the tables' values
};

}  // namespace veneerkit
