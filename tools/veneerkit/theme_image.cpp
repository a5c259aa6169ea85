/*
 * Turns an image value from a theme into a data URI, or into an outcome that says why not. Load
 * first checks the value as text, then the resolved path, then size and content, and last the
 * space left on the page. That space, pageLeft_, is shared by successive calls on one embedder and
 * shrinks only when an image is embedded.
 */
#include "theme_image.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "html_text.h"
#include "platform/platform.h"
#include "skin/theme_relative_path.h"

namespace veneerkit::tool {

namespace {

// Compares whole path components, so "skins/ab" is not inside "skins/a". The folder itself does
// not count as inside, because nothing of path is left after the match.
bool LiesInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    const auto [folderEnd, pathAt] =
        std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
    return folderEnd == folder.end() && pathAt != path.end();
}

// At most limit + 1 bytes, so that a file grown since its size was read is still caught.
std::optional<std::string> ReadAtMost(const std::filesystem::path& path, std::uintmax_t limit) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream) return std::nullopt;
    std::string bytes;
    char buffer[64 * 1024];
    while (bytes.size() <= limit) {
        stream.read(buffer, sizeof buffer);
        bytes.append(buffer, static_cast<std::size_t>(stream.gcount()));
        // A short last block also fails the stream, so its bytes are appended before this test.
        if (!stream) break;
    }
    // Reaching the end sets eof and fail but not bad, which tells a real read error from a normal
    // end.
    if (stream.bad()) return std::nullopt;
    return bytes;
}

ThemeImage Refused(ImageOutcome outcome) {
    ThemeImage image;
    image.outcome = outcome;
    return image;
}

}  // namespace

// The sizes in these texts are written out, not derived from the limits, so a changed limit needs
// a changed text.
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
    // Works on the text alone, so a value that leaves the theme is refused before the disk is
    // touched.
    if (!StaysInsideTheme(subFolder, value)) return Refused(ImageOutcome::outsideTheme);
    const char16_t separator = platform::PathSeparator();
    const std::u16string path = platform::NativePath(themeFolder + separator +
                                                     std::u16string(subFolder) + separator + value);
    if (!platform::PathExists(path)) return Refused(ImageOutcome::missing);
    std::error_code error;
    // Both paths are made canonical, with links resolved, since LiesInside compares components and
    // would be misled by a link or "..".
    const std::filesystem::path realFolder =
        std::filesystem::canonical(std::filesystem::path(themeFolder), error);
    if (error) return Refused(ImageOutcome::unreadable);
    const std::filesystem::path realFile =
        std::filesystem::canonical(std::filesystem::path(path), error);
    // The path existed a moment ago, but it may have vanished since or be a link that cannot be
    // resolved.
    if (error) return Refused(ImageOutcome::missing);
    if (!LiesInside(realFile, realFolder)) return Refused(ImageOutcome::linkLeavesTheme);
    if (!std::filesystem::is_regular_file(realFile, error))
        return Refused(ImageOutcome::notAnImage);
    const std::uintmax_t size = std::filesystem::file_size(realFile, error);
    if (error) return Refused(ImageOutcome::unreadable);
    // Spares reading a large file; the same test after reading catches one that grew in between.
    if (size > kImageLimit) return Refused(ImageOutcome::tooLarge);
    const std::optional<std::string> bytes = ReadAtMost(realFile, kImageLimit);
    if (!bytes) return Refused(ImageOutcome::unreadable);
    if (bytes->size() > kImageLimit) return Refused(ImageOutcome::tooLarge);
    const std::optional<ImageFacts> facts = ProbeImage(*bytes);
    if (!facts) return Refused(ImageOutcome::notAnImage);
    std::string uri = std::string("data:") + MimeType(facts->type) + ";base64," + Base64(*bytes);
    // The budget counts URI characters, not file bytes: Base64 turns 3 bytes into 4 characters, so
    // a 3 MB image takes about 4 MB. A refusal leaves the budget as it was, so a smaller image may
    // still fit later.
    if (uri.size() > pageLeft_) return Refused(ImageOutcome::pageFull);
    pageLeft_ -= uri.size();
    ThemeImage image;
    image.facts = facts;
    image.dataUri = std::move(uri);
    image.outcome = ImageOutcome::embedded;
    return image;
}

}  // namespace veneerkit::tool
