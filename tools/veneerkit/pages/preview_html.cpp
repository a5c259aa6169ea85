/*
 * Makes the HTML pieces that show single values: a key cell, a colour swatch and an image with its
 * caption. Image bytes are written once, in a hidden store of image elements, and each figure
 * draws from it through a use element. The two sides meet only in the id made from the image's
 * index, so the page needs the store built from the same embedder that gave the images their
 * indexes.
 */
#include "pages/preview_html.h"

#include <algorithm>

#include "pages/html_text.h"
#include "platform/utf8_text.h"
#include "skin/normalize_name.h"
#include "theme_files/rgb_colour.h"

namespace veneerkit::tool {

namespace {

// Tiny images are drawn larger, whole pixels at a time; large ones smaller.
constexpr std::uint32_t kSmallSide = 48;
constexpr std::uint32_t kLargeSide = 160;

}  // namespace

std::string ImageId(std::size_t index) {
    return "image-" + std::to_string(index);
}

std::string KeyCell(std::u16string_view key) {
    return "<th class=\"key\"><span class=\"name\">" + HtmlEscaped(key) + "</span></th>";
}

std::string SwatchHtml(std::uint32_t rgb, std::u16string_view value) {
    const std::string hex = HexRgb(rgb);
    std::string html =
        "<svg class=\"swatch\" width=\"18\" height=\"18\" viewBox=\"0 0 18 18\" "
        "aria-hidden=\"true\">"
        "<rect x=\"0.5\" y=\"0.5\" width=\"17\" height=\"17\" rx=\"3\" fill=\"" +
        hex + "\"></rect></svg>";
    const std::u16string written = platform::DecodeUtf8(hex);
    // The lengths must agree as well as the normalized forms, so a value that only normalizes to
    // the same text still gets the hex beside it.
    const bool same =
        value.size() == written.size() && NormalizeName(value) == NormalizeName(written);
    if (!same) html += "<code class=\"hex\">" + hex + "</code>";
    return html;
}

std::string ImageHtml(const ThemeImage& image) {
    if (image.outcome != ImageOutcome::embedded || !image.facts)
        return "<div class=\"missing\">" + std::string(OutcomeText(image.outcome)) + "</div>";
    const ImageFacts& facts = *image.facts;
    const std::uint32_t side = std::max(facts.width, facts.height);
    double scale = 1;
    // Integer division keeps the factor whole: a 20 x 10 image gets 48 / 20 = 2 and is drawn 40 x
    // 20, and one of side 30 stays as it is. The side must not be zero; ProbeImage gives no facts
    // for an image without pixels.
    if (side < kSmallSide) {
        const std::uint32_t wholeFactor = kSmallSide / side;
        scale = wholeFactor;
    }
    if (side > kLargeSide) scale = static_cast<double>(kLargeSide) / side;
    // The floor of one pixel keeps a thin image visible: 1000 x 2 is scaled by 0.16, which would
    // cut its height of 0.32 to nothing.
    const auto shown = [&](std::uint32_t pixels) {
        return std::to_string(
            std::max<std::uint32_t>(1, static_cast<std::uint32_t>(pixels * scale)));
    };
    const std::string size =
        std::to_string(facts.width) + " \xC3\x97 " + std::to_string(facts.height);
    // The viewBox is in the image's own pixels, as the stored image is, so width and height alone
    // do the scaling.
    return "<figure class=\"image\"><svg class=\"image\" width=\"" + shown(facts.width) +
           "\" height=\"" + shown(facts.height) + "\" viewBox=\"0 0 " +
           std::to_string(facts.width) + " " + std::to_string(facts.height) +
           "\" role=\"img\" aria-label=\"" + TypeName(facts.type) + " image\"><use href=\"#" +
           ImageId(image.index) + "\"></use></svg><figcaption class=\"dim\">" + size + " px, " +
           TypeName(facts.type) + "</figcaption></figure>";
}

std::string ImageStoreHtml(const ImageEmbedder& images) {
    if (images.images().empty()) return "";
    std::string html =
        "<svg class=\"image-store\" width=\"0\" height=\"0\" aria-hidden=\"true\"><defs>";
    // The position in this list becomes the id, so it has to equal the index a ThemeImage carries.
    for (std::size_t i = 0; i < images.images().size(); ++i) {
        const EmbeddedImage& image = images.images()[i];
        html += "<image id=\"" + ImageId(i) + "\" width=\"" + std::to_string(image.facts.width) +
                "\" height=\"" + std::to_string(image.facts.height) +
                "\" preserveAspectRatio=\"none\" href=\"" + image.dataUri + "\"></image>";
    }
    return html + "</defs></svg>\n";
}

}  // namespace veneerkit::tool
