// The preview's building blocks that the browser tests reach only in part: image headers, the
// rules for embedding a theme's image, and the page's text escaping.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "pages/html_text.h"
#include "pages/image_probe.h"
#include "pages/theme_image.h"
#include "platform/utf8_text.h"
#include "temp_folder.h"

namespace veneerkit::tool {
namespace {

// Takes numbers so that a test can spell out zero bytes, at which a plain string literal would
// end, and values above 127, which the cast turns into the same eight bits.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) bytes += static_cast<char>(value);
    return bytes;
}

// Builds the first 29 bytes of a PNG: the 8-byte signature, the length 13, the name IHDR, then 13
// bytes of data, of which width and height take 4 each. Width starts at offset 16 and height at
// 20, so a cut to 20 bytes keeps the width and loses the height.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes = Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}) + "IHDR";
    // PNG stores numbers with the high byte first: 640 is 0x280 and becomes 00 00 02 80.
    for (const std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes + Bytes({8, 2, 0, 0, 0});
}

TEST(ImageProbe, ReadsTypeAndPixelSizeFromTheHeader) {
    // The start-of-image marker and one APP0 segment. A segment's length counts its own two bytes,
    // so 6 covers them and the four letters; the probe has to skip by it to reach the frame.
    const std::string jfif = Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 6}) + "JFIF";
    // The rest of a frame header after its size: three components, each sampled 1:1.
    const std::string kThreeComponents = Bytes({3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
    // A JPEG frame gives its height before its width: 01 E0 is 480 and 02 80 is 640. Its length of
    // 17 is 2 for itself, 1 for the precision, 4 for the size and 10 for the components, so rows
    // that alter one part must keep the sum right or they test something else.
    const struct {
        const char* name;
        std::string bytes;
        std::optional<ImageType> type;
        // GIF and BMP store the low byte first, so 20 01 in the GIF row is 0x0120, or 288.
        std::uint32_t width;
        // A BMP stored top-down has a negative height: FD FF FF FF is -3, and the probe reports 3.
        // The oldest BMP header, 12 bytes long, holds its sizes in 16 bits instead of 32.
        std::uint32_t height;
    } cases[] = {
        {"png", PngHeader(640, 480), ImageType::png, 640, 480},
        {"png cut before its size", PngHeader(640, 480).substr(0, 20), std::nullopt, 0, 0},
        {"png of no pixels", PngHeader(0, 480), std::nullopt, 0, 0},
        {"jpeg after an APP0 segment",
         jfif + Bytes({0xFF, 0xC0, 0, 17, 8, 0x01, 0xE0, 0x02, 0x80}) + kThreeComponents,
         ImageType::jpeg, 640, 480},
        {"progressive jpeg, fill bytes before the marker",
         Bytes({0xFF, 0xD8, 0xFF, 0xFF, 0xC2, 0, 17, 8, 0, 2, 0, 3}) + kThreeComponents,
         ImageType::jpeg, 3, 2},
        {"jpeg whose scan starts before a frame", Bytes({0xFF, 0xD8, 0xFF, 0xDA, 0, 8}),
         std::nullopt, 0, 0},
        {"jpeg whose frame has no components", jfif + Bytes({0xFF, 0xC0, 0, 8, 8, 0, 2, 0, 3, 0}),
         std::nullopt, 0, 0},
        {"jpeg cut inside a segment", jfif + Bytes({0xFF, 0xC0, 0, 17, 8}), std::nullopt, 0, 0},
        {"jpeg whose segment length is too short", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 1}),
         std::nullopt, 0, 0},
        {"gif89a", std::string("GIF89a") + Bytes({0x20, 0x01, 0x10, 0}), ImageType::gif, 288, 16},
        {"gif87a", std::string("GIF87a") + Bytes({1, 0, 1, 0}), ImageType::gif, 1, 1},
        {"bmp stored top-down",
         std::string("BM") + std::string(12, '\0') +
             Bytes({40, 0, 0, 0, 7, 0, 0, 0, 0xFD, 0xFF, 0xFF, 0xFF, 1, 0, 24, 0}),
         ImageType::bmp, 7, 3},
        {"bmp with the oldest header",
         std::string("BM") + std::string(12, '\0') + Bytes({12, 0, 0, 0, 5, 0, 9, 0, 1, 0, 24, 0}),
         ImageType::bmp, 5, 9},
        {"bmp cut short", std::string("BM") + std::string(12, '\0') + Bytes({40, 0, 0, 0}),
         std::nullopt, 0, 0},
        {"svg", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>", std::nullopt, 0, 0},
        {"empty", "", std::nullopt, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<ImageFacts> facts = ProbeImage(c.bytes);
        // Ends the test on a mismatch, so past this line either both sides hold a value or neither
        // does, and c.type can be dereferenced once facts is known to be set.
        ASSERT_EQ(facts.has_value(), c.type.has_value());
        if (!facts) continue;
        EXPECT_EQ(facts->type, *c.type);
        EXPECT_EQ(facts->width, c.width);
        EXPECT_EQ(facts->height, c.height);
    }
}

class ImageEmbedderTest : public ::testing::Test {
protected:
    void Write(const std::string& relative, const std::string& bytes) {
        test::WriteFile(theme() / std::filesystem::u8path(relative), bytes);
    }
    // A folder below the temporary one, which leaves room beside it for files that exist but lie
    // outside the theme.
    std::filesystem::path theme() const { return folder_.path() / "theme"; }
    std::u16string themeFolder() const { return theme().u16string(); }

    test::TempFolder folder_;
};

TEST_F(ImageEmbedderTest, EmbedsOnlyTheThemesOwnImagesWithinTheLimits) {
    Write("main/images/small.png", PngHeader(4, 2));
    std::string atLimit = PngHeader(1, 1);
    // Padding with zeros leaves the header valid, so size alone separates the two files: this one
    // is exactly at the limit and is accepted, and one byte more is refused.
    atLimit.resize(ImageEmbedder::kImageLimit, '\0');
    Write("main/images/at-limit.png", atLimit);
    Write("main/images/too-large.png", atLimit + '\0');
    Write("main/images/named.png", std::string("GIF89a") + Bytes({1, 0, 1, 0}));
    Write("main/images/text.png", "not an image");
    std::filesystem::create_directories(theme() / "main" / "images" / "folder.png");
    // A real image, so the rows that reach for it are refused for where it lies and not because it
    // is absent or unreadable.
    test::WriteFile(folder_.path() / "outside.png", PngHeader(8, 8));
    // Values are resolved from the module's folder, theme/main, with either slash. Two steps up
    // from there leave the theme; "../common/../../outside.png" enters a sibling module first and
    // ends in the same place.
    const struct {
        const char* value;
        ImageOutcome outcome;
    } cases[] = {
        {"images\\small.png", ImageOutcome::embedded},
        {"images/small.png", ImageOutcome::embedded},
        {"images\\at-limit.png", ImageOutcome::embedded},
        {"images\\too-large.png", ImageOutcome::tooLarge},
        {"images\\named.png", ImageOutcome::embedded},
        {"images\\text.png", ImageOutcome::notAnImage},
        {"images\\folder.png", ImageOutcome::notAnImage},
        {"images\\absent.png", ImageOutcome::missing},
        {"..\\..\\outside.png", ImageOutcome::outsideTheme},
        {"../common/../../outside.png", ImageOutcome::outsideTheme},
        {"/outside.png", ImageOutcome::outsideTheme},
    };
    ImageEmbedder images;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const ThemeImage image = images.Load(themeFolder(), u"main", platform::DecodeUtf8(c.value));
        EXPECT_EQ(image.outcome, c.outcome);
        EXPECT_EQ(image.dataUri.empty(), c.outcome != ImageOutcome::embedded);
    }
    // "R0lGODlh" is the Base64 of the six bytes "GIF89a".
    const ThemeImage gif = images.Load(themeFolder(), u"main", u"images\\named.png");
    // The type comes from the bytes, not from the name.
    EXPECT_EQ(gif.dataUri.rfind("data:image/gif;base64,R0lGODlh", 0), 0u) << gif.dataUri;
}

TEST_F(ImageEmbedderTest, StopsEmbeddingWhenThePageBudgetIsSpent) {
    Write("common/a.png", PngHeader(1, 1));
    // Measured with an embedder of its own, because each load is charged to the budget of the
    // embedder that makes it.
    const std::size_t uriSize =
        ImageEmbedder().Load(themeFolder(), u"common", u"a.png").dataUri.size();
    // Room for exactly two copies. The second fills the budget to the last character and is still
    // embedded; the third is refused although the image is the same, so repeats are charged again.
    ImageEmbedder images(uriSize * 2);
    EXPECT_EQ(images.Load(themeFolder(), u"common", u"a.png").outcome, ImageOutcome::embedded);
    EXPECT_EQ(images.Load(themeFolder(), u"common", u"a.png").outcome, ImageOutcome::embedded);
    EXPECT_EQ(images.Load(themeFolder(), u"common", u"a.png").outcome, ImageOutcome::pageFull);
}

TEST_F(ImageEmbedderTest, RefusesFilesThatLinksBringInFromOutside) {
    Write("main/images/inside.png", PngHeader(1, 1));
    test::WriteFile(folder_.path() / "elsewhere" / "secret.png", PngHeader(8, 8));
    std::error_code error;
    // The error_code overloads report failure without throwing, since a system may not let the
    // test create links. Each later link is tried only if the one before succeeded, which keeps
    // the first error for the skip message.
    std::filesystem::create_symlink(folder_.path() / "elsewhere" / "secret.png",
                                    theme() / "main" / "images" / "file-link.png", error);
    if (!error)
        std::filesystem::create_directory_symlink(folder_.path() / "elsewhere",
                                                  theme() / "main" / "folder-link", error);
    // A relative target is resolved from the folder that holds the link, so this one leads to
    // images/inside.png.
    if (!error)
        std::filesystem::create_symlink("inside.png",
                                        theme() / "main" / "images" / "inner-link.png", error);
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    ImageEmbedder images;
    EXPECT_EQ(images.Load(themeFolder(), u"main", u"images\\file-link.png").outcome,
              ImageOutcome::linkLeavesTheme);
    // Here the last part of the path is an ordinary file and the link is a folder above it, so
    // looking at the file alone would not reveal that it lies outside.
    EXPECT_EQ(images.Load(themeFolder(), u"main", u"folder-link\\secret.png").outcome,
              ImageOutcome::linkLeavesTheme);
    // A link that stays inside the theme is the theme's own file.
    EXPECT_EQ(images.Load(themeFolder(), u"main", u"images\\inner-link.png").outcome,
              ImageOutcome::embedded);
}

TEST(HtmlText, EscapesEverythingThatCouldLeaveTextOrAnAttribute) {
    // The text is escaped as it stands: an "&amp;" already in it becomes "&amp;amp;", so the page
    // shows what the theme wrote.
    EXPECT_EQ(HtmlEscaped(std::u16string_view(u"<a href=\"x\" title='y'>&amp;</a>")),
              "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;");
    // A tab is kept, while U+0001 and U+007F each become U+FFFD, the bytes EF BF BD in UTF-8.
    EXPECT_EQ(HtmlEscaped(std::u16string_view(u"caf\u00e9\tx\x01y\x7f")),
              "caf\xC3\xA9\tx\xEF\xBF\xBDy\xEF\xBF\xBD");
    // Half a surrogate pair has no UTF-8 form, so it is replaced as well, and the text after it is
    // kept.
    EXPECT_EQ(HtmlEscaped(std::u16string_view(u"lone \xD800 half")), "lone \xEF\xBF\xBD half");
}

TEST(HtmlText, EncodesBase64WithPadding) {
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) EXPECT_EQ(Base64(plain), encoded) << plain;
    // The bits of FF FE 00 split into 63, 63, 56 and 0, giving "//4A". This covers bytes above
    // 127, which must not be sign-extended, and a zero byte, which must not end the input.
    EXPECT_EQ(Base64(Bytes({0xFF, 0xFE, 0x00})), "//4A");
}

}  // namespace
}  // namespace veneerkit::tool
