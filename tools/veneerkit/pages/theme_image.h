// The image files a theme's values name, embedded in a page only when they are the theme's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "checks/image_probe.h"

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
    std::size_t index = 0;            // when embedded: its place in ImageEmbedder::images()
};

// One file content, however many keys and themes name it.
struct EmbeddedImage {
    ImageFacts facts;
    std::string dataUri;
};

class ImageEmbedder {
public:
    static constexpr std::uintmax_t kImageLimit = 4u << 20;
    static constexpr std::uintmax_t kPageLimit = 32u << 20;

    // The page may hold pageLimit bytes of images in all.
    explicit ImageEmbedder(std::uintmax_t pageLimit = kPageLimit) : pageLeft_(pageLimit) {}

    // The image that value, read from the skin file of the theme's subFolder, names.
    // Bytes already embedded are embedded once, and cost the budget once.
    ThemeImage Load(const std::u16string& themeFolder, std::u16string_view subFolder,
                    const std::u16string& value);

    // Every distinct image embedded so far, in the order first loaded.
    const std::deque<EmbeddedImage>& images() const { return images_; }

private:
    std::uintmax_t pageLeft_;
    std::deque<EmbeddedImage> images_;  // a deque, so that the views below stay valid
    std::unordered_map<std::string_view, std::size_t> indexByUri_;
};

}  // namespace veneerkit::tool
