/*
 * Turns an image path written in a skin file into a base64 data URI, or into the reason it is not
 * shown. Load checks in turn the value, the file's existence, its resolved path, its size and its
 * bytes, and last the page's budget. Each failure returns at once through Refused, so a refused
 * image costs no budget. pageLeft_ carries over from call to call, so the order of loads decides
 * which images still fit.
 */
#include "pages/theme_image.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "pages/html_text.h"
#include "platform/platform.h"
#include "skin/theme_relative_path.h"
#include "theme_files/theme_file_reader.h"

namespace veneerkit::tool {

namespace {

// Compares whole path components, not characters: for the folder /a/b, the path /a/b/c is inside,
// /a/bc differs in its last name, and /a/b itself is not inside because nothing follows the
// folder. Links and dots are not resolved here, so both paths must be canonical already.
bool LiesInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [folderEnd, pathAt] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end() && pathAt != path.end();
}

// Whatever is no regular file is no image file either.
ImageOutcome ImageOutcomeOf(RefusalKind kind) {
    switch (kind) {
        case RefusalKind::notRegularFile:
            return ImageOutcome::notAnImage;
        case RefusalKind::tooLarge:
            return ImageOutcome::tooLarge;
        case RefusalKind::failed:
            break;
    }
    return ImageOutcome::unreadable;
}

ThemeImage Refused(ImageOutcome outcome) {
    ThemeImage image;
    image.outcome = outcome;
    return image;
}

}  // namespace

const char* OutcomeText(ImageOutcome outcome) {
    switch (outcome) {
        case ImageOutcome::embedded:
            return "shown";
        case ImageOutcome::missing:
            return "missing: no such file";
        case ImageOutcome::outsideTheme:
            return "not shown: the value leaves the theme folder";
        case ImageOutcome::linkLeavesTheme:
            return "not shown: a link leads outside the theme folder";
        case ImageOutcome::notAnImage:
            return "not shown: not a PNG, JPEG, GIF or BMP file";
        case ImageOutcome::tooLarge:
            // The size is plain text and has to follow kImageLimit when that changes.
            return "not shown: larger than 4 MB";
        case ImageOutcome::pageFull:
            return "not shown: the page already holds 32 MB of images";
        case ImageOutcome::unreadable:
            return "not shown: cannot be read";
    }
    return "";
}

ThemeImage ImageEmbedder::Load(const std::u16string& themeFolder, std::u16string_view subFolder,
                               const std::u16string& value) {
    // Comes before a path is built from the value, so a value that leaves the theme is not even
    // probed for existence.
    if (!StaysInsideTheme(subFolder, value)) return Refused(ImageOutcome::outsideTheme);
    const char16_t separator = platform::PathSeparator();
    const std::u16string path = platform::NativePath(themeFolder + separator +
                                                     std::u16string(subFolder) + separator + value);
    if (!platform::PathExists(path)) return Refused(ImageOutcome::missing);
    std::error_code error;
    // The folder is resolved as well as the file: a theme folder reached through a link would
    // otherwise never match the real path of its own files.
    const std::filesystem::path realFolder =
        std::filesystem::canonical(std::filesystem::path(themeFolder), error);
    if (error) return Refused(ImageOutcome::unreadable);
    const std::filesystem::path realFile =
        std::filesystem::canonical(std::filesystem::path(path), error);
    // PathExists passed just before, so a file removed since then is reported as missing.
    if (error) return Refused(ImageOutcome::missing);
    if (!LiesInside(realFile, realFolder)) return Refused(ImageOutcome::linkLeavesTheme);
    const ThemeFileBytes read = ReadThemeFile(realFile, kImageLimit);
    if (read.refusal) return Refused(ImageOutcomeOf(read.refusal->kind));
    const std::optional<ImageFacts> facts = ProbeImage(read.bytes);
    if (!facts) return Refused(ImageOutcome::notAnImage);
    std::string uri =
        std::string("data:") + MimeType(facts->type) + ";base64," + Base64(read.bytes);
    // The budget counts the whole URI, and base64 makes that about a third larger than the file: 3
    // MB of image cost some 4 MB. The test has to precede the subtraction, since pageLeft_ is
    // unsigned and would wrap.
    if (uri.size() > pageLeft_) return Refused(ImageOutcome::pageFull);
    pageLeft_ -= uri.size();
    ThemeImage image;
    image.facts = facts;
    image.dataUri = std::move(uri);
    image.outcome = ImageOutcome::embedded;
    return image;
}

}  // namespace veneerkit::tool
