// The image files a theme's values name, embedded in a page only when they are the theme's own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "pages/image_probe.h"

namespace veneerkit::tool {

enum class ImageOutcome {
    embedded,
    missing,
    outsideTheme,     // the value climbs out of the theme, as GetSkinsFile refuses it
    linkLeavesTheme,  // the file's real path, links resolved, lies outside the theme's
    notAnImage,       // not a PNG, JPEG, GIF or BMP file by its bytes
    tooLarge,
    pageFull,  // embedding it would pass the page's budget
    unreadable,
};

// Why an image is not shown, in a few words.
const char* OutcomeText(ImageOutcome outcome);

struct ThemeImage {
    ImageOutcome outcome = ImageOutcome::missing;
    std::optional<ImageFacts> facts;  // set when embedded
    std::string dataUri;              // set when embedded
};

class ImageEmbedder {
public:
    static constexpr std::uintmax_t kImageLimit = 4u << 20;
    static constexpr std::uintmax_t kPageLimit = 32u << 20;

    // The page may hold pageLimit bytes of images in all.
    explicit ImageEmbedder(std::uintmax_t pageLimit = kPageLimit) : pageLeft_(pageLimit) {}

    // The image that value, read from the skin file of the theme's subFolder, names.
    ThemeImage Load(const std::u16string& themeFolder, std::u16string_view subFolder,
                    const std::u16string& value);

private:
    std::uintmax_t pageLeft_;
};

}  // namespace veneerkit::tool
