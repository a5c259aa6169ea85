// What a host makes of an image a theme names: whether it decodes as the type its name says, and
// whether it is within the size the host draws.
#pragma once

#include <cstddef>
#include <functional>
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

// What reading an image file tells, the same for every value that names the file.
struct ImageFileFacts {
    std::optional<std::string> refusal;  // why it cannot be read
    std::optional<ImageFacts> facts;     // nothing when it holds no image a host decodes
    bool damaged = false;                // small enough to decode, but its data does not decode
};
ImageFileFacts ReadImageFileFacts(const std::u16string& file);

// For a value whose name says it is an image (.png, .jpg, .jpeg, .gif, .bmp): image-not-decoded
// when the file is not that type or its data is damaged, image-too-large beyond the key's
// maxWidth or maxHeight. fileFacts gives the ReadImageFileFacts of image.file, asked for only
// when the name says image, so that a caller can read each file once.
void CheckImageValue(const ImageValue& image, const SchemaKey* declared,
                     const std::function<const ImageFileFacts&()>& fileFacts,
                     FileFindings& findings);

}  // namespace veneerkit::tool
