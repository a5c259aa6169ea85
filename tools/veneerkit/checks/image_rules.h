// What a host makes of an image a theme names: whether it decodes as the type its name says, and
// whether it is within the size the host draws.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "checks/file_findings.h"
#include "checks/image_probe.h"
#include "checks/theme_schema.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

// The image a file value of a skin file in folder names, decoded as a host would: nothing when
// the host gets no such file inside the theme, or cannot decode it.
std::optional<DecodedImage> ReadThemeImage(const ThemeFolder& theme, const std::u16string& folder,
                                           std::u16string_view value);

// Where a file value stands, and what it names.
struct ImageValue {
    std::string place;     // "[Editor] Gutter"
    std::u16string value;  // as written
    std::u16string file;   // the file the host gets, inside the theme
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t endColumn = 0;
};

// For a value whose name says it is an image (.png, .jpg, .jpeg, .gif, .bmp): image-not-decoded
// when the file is not that type or its data is damaged, image-too-large beyond the key's
// maxWidth or maxHeight.
void CheckImageValue(const ImageValue& image, const SchemaKey* declared, FileFindings& findings);

}  // namespace veneerkit::tool
