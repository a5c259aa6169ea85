/*
 * Reads the images a theme's values name and reports those the host would not draw.
 * CheckImageValue compares what the value's extension says with what the file holds; the file's
 * facts come through a callback, in the form ReadImageFileFacts gives, and are asked for only when
 * the extension is one of a known image type. ReadThemeImage is a separate way in, for callers
 * that want the decoded image itself.
 */
#include "checks/image_rules.h"

#include <filesystem>

#include "platform/platform.h"
#include "skin/normalize_name.h"
#include "theme_files/theme_file_reader.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// A larger file is no image a host reads.
constexpr std::uintmax_t kImageFileLimit = 4u << 20;

// The type the file's name says, by its extension.
std::optional<ImageType> NamedType(std::u16string_view value) {
    // The last dot decides, so "logo.png.bmp" counts as a bitmap. A dot in a folder's name does no
    // harm: "a.b/logo" gives "b/logo", which is no known extension.
    const std::size_t dot = value.rfind(u'.');
    if (dot == std::u16string_view::npos) return std::nullopt;
    const std::u16string extension = NormalizeName(value.substr(dot + 1));
    if (extension == u"png") return ImageType::png;
    if (extension == u"jpg" || extension == u"jpeg") return ImageType::jpeg;
    if (extension == u"gif") return ImageType::gif;
    if (extension == u"bmp") return ImageType::bmp;
    return std::nullopt;
}

void CheckBounds(const ImageValue& image, const ImageFacts& facts, const SchemaKey* declared,
                 FileFindings& findings) {
    // A key the schema does not declare has no limits to break.
    if (declared == nullptr) return;
    const auto over = [&](const std::optional<std::int64_t>& most, std::uint32_t side,
                          const char* what) {
        // An image exactly at the limit passes, and a limit the schema leaves out holds nothing
        // back. In the hint below, a missing limit is filled with the image's own side: 300 by 200
        // with only a width limit of 256 gives "256 by 200".
        if (!most || side <= *most) return false;
        findings
            .Add(image.line, image.column, "image-too-large",
                 image.place + " = " + Quoted(image.value) + " is " + std::to_string(facts.width) +
                     " by " + std::to_string(facts.height) + " pixels; the host draws no image " +
                     what + " than " + std::to_string(*most),
                 "scale the image down to at most " +
                     std::to_string(declared->maxWidth.value_or(facts.width)) + " by " +
                     std::to_string(declared->maxHeight.value_or(facts.height)) + " pixels")
            .endColumn = image.endColumn;
        return true;
    };
    // Height is looked at only when the width passes, so an image too large both ways gets one
    // finding, whose hint names both limits.
    if (!over(declared->maxWidth, facts.width, "wider"))
        over(declared->maxHeight, facts.height, "taller");
}

}  // namespace

std::optional<DecodedImage> ReadThemeImage(const ThemeFolder& theme, const std::u16string& folder,
                                           std::u16string_view value) {
    const std::u16string target =
        platform::NativePath(folder + platform::PathSeparator() + std::u16string(value));
    // The value comes from the theme, so the file is read only where the search finds it within
    // the theme's folder.
    const std::optional<std::u16string> inside = platform::FindFileInside(theme.folder, target);
    if (!inside) return std::nullopt;
    const ThemeFileBytes read =
        ReadThemeFile(std::filesystem::path(platform::NativePath(*inside)), kImageFileLimit);
    // A file not found, not readable or not decoded all give the same empty result.
    if (read.refusal) return std::nullopt;
    return DecodeImage(read.bytes);
}

ImageFileFacts ReadImageFileFacts(const std::u16string& file) {
    ImageFileFacts result;
    const ThemeFileBytes read =
        ReadThemeFile(std::filesystem::path(platform::NativePath(file)), kImageFileLimit);
    if (read.refusal) {
        // With a refusal set, facts stay empty and mean nothing about the content.
        result.refusal = read.refusal->reason;
        return result;
    }
    // Empty facts mean the bytes are no image the host decodes. The size has to be tested before
    // DecodesWhole, which also says no to an image over the limit: 2048 by 2048 is decoded, while
    // 2049 by 2048 would otherwise be called damaged. The product is taken in 64 bits so that
    // large sides cannot wrap.
    result.facts = ProbeImage(read.bytes);
    // Larger images are only measured: their pixels alone would take more memory than lint's
    // whole run.
    result.damaged =
        result.facts &&
        std::uint64_t{result.facts->width} * result.facts->height <= kDecodedPixelLimit &&
        !DecodesWhole(read.bytes);
    return result;
}

void CheckImageValue(const ImageValue& image, const SchemaKey* declared,
                     const std::function<const ImageFileFacts&()>& fileFacts,
                     FileFindings& findings) {
    const std::optional<ImageType> named = NamedType(image.value);
    // A value without an image extension is left alone, before the callback has to read anything.
    if (!named) return;
    const ImageFileFacts& file = fileFacts();
    const auto report = [&](const std::string& what, const std::string& hint) {
        findings
            .Add(image.line, image.column, "image-not-decoded",
                 image.place + " = " + Quoted(image.value) + " " + what, hint)
            .endColumn = image.endColumn;
    };
    // From here each mistake that makes the later checks pointless ends the run, so a PNG name on
    // an oversized JPEG is reported for its type alone.
    if (file.refusal) {
        report("cannot be read as an image: " + *file.refusal, "save the image in a smaller file");
        return;
    }
    const std::string type = TypeName(*named);
    if (!file.facts) {
        report("is named as a " + type +
                   " image but holds no image the host decodes, so it draws "
                   "nothing",
               "save the picture as a " + type + " image under this name");
        return;
    }
    if (file.facts->type != *named) {
        report("is named as a " + type + " image but holds a " + TypeName(file.facts->type) +
                   " one: a host that decodes by the name draws nothing",
               "save it as a " + type + " image, or rename it to the extension of its type");
        return;
    }
    // Size and damage are independent, so one image can get a finding for each.
    CheckBounds(image, *file.facts, declared, findings);
    if (file.damaged)
        report("has damaged or cut-short " + type + " data, so the host draws nothing",
               "save the image again from its editor");
}

}  // namespace veneerkit::tool
