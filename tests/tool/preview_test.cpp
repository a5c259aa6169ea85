// The preview's building blocks that the browser tests reach only in part: image headers, the
// rules for embedding a theme's image, the layout drawing's choice of labels, and the page's text
// escaping.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "checks/image_probe.h"
#include "pages/html_text.h"
#include "pages/preview_layout.h"
#include "pages/theme_image.h"
#include "platform/utf8_text.h"
#include "temp_folder.h"

namespace veneerkit::tool {
namespace {

// Takes integers so that values such as 0xFF can be listed without casts. Zero bytes are kept,
// since each value is appended by itself and no C string is involved.
std::string Bytes(std::initializer_list<int> values) {
    std::string bytes;
    for (const int value : values) bytes += static_cast<char>(value);
    return bytes;
}

// Builds 29 bytes: the signature, the length 13, "IHDR" and the 13 bytes of that chunk. Two calls
// with different sizes give different bytes of equal length, which the embedding tests rely on.
std::string PngHeader(std::uint32_t width, std::uint32_t height) {
    std::string bytes = Bytes({0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}) + "IHDR";
    // PNG stores numbers with the highest byte first: 640 is 0x280 and becomes 00 00 02 80.
    for (const std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
    // Bit depth 8, colour type 2, then compression, filter and interlace. There is no checksum and
    // no pixel data, so a probe that asked for either would fail these tests.
    return bytes + Bytes({8, 2, 0, 0, 0});
}

TEST(ImageProbe, ReadsTypeAndPixelSizeFromTheHeader) {
    // Start of image, then an APP0 segment. Its length of 6 counts its own two bytes and the four
    // of "JFIF", so the next marker follows directly.
    const std::string jfif = Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 6}) + "JFIF";
    // The rest of a frame header after its size: three components, each sampled 1:1.
    const std::string kThreeComponents = Bytes({3, 1, 0x11, 0, 2, 0x11, 0, 3, 0x11, 0});
    // The refused rows each break one thing. The PNG cut to 20 bytes still has its width, at 16 to
    // 19, but not its height. A JPEG segment length of 1 cannot even cover its own two bytes.
    const struct {
        const char* name;
        std::string bytes;
        // Empty when the probe must return nothing; width and height are then not compared.
        std::optional<ImageType> type;
        // The byte order differs by format. JPEG puts the height first, high byte leading: 01 E0
        // 02 80 is 480 high and 640 wide. GIF puts the width first, low byte leading: 20 01 is
        // 288.
        std::uint32_t width;
        // A BMP height can be negative, meaning that the rows are stored from the top: FD FF FF FF
        // is -3 and must be reported as 3. The 12-byte header has 16-bit sizes instead.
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
        // Both must be there or both absent. This has to stop the test on a mismatch, because the
        // lines below dereference both.
        ASSERT_EQ(facts.has_value(), c.type.has_value());
        if (!facts) continue;
        EXPECT_EQ(facts->type, *c.type);
        EXPECT_EQ(facts->width, c.width);
        EXPECT_EQ(facts->height, c.height);
    }
}

// Gives each test a temporary folder with the theme one level down, which leaves room beside the
// theme for files that must not be embedded.
class ImageEmbedderTest : public ::testing::Test {
protected:
    // Takes a path inside the theme, "/"-separated and in UTF-8.
    void Write(const std::string& relative, const std::string& bytes) {
        test::WriteFile(theme() / std::filesystem::u8path(relative), bytes);
    }
    std::filesystem::path theme() const { return folder_.path() / "theme"; }
    std::u16string themeFolder() const { return theme().u16string(); }

    test::TempFolder folder_;
};

TEST_F(ImageEmbedderTest, EmbedsOnlyTheThemesOwnImagesWithinTheLimits) {
    Write("main/images/small.png", PngHeader(4, 2));
    // A valid header padded with zeros to exactly the limit. The next file has one byte more, so
    // the pair pins the limit as the largest size still taken.
    std::string atLimit = PngHeader(1, 1);
    atLimit.resize(ImageEmbedder::kImageLimit, '\0');
    Write("main/images/at-limit.png", atLimit);
    Write("main/images/too-large.png", atLimit + '\0');
    // GIF bytes under a .png name, to show below which of the two decides the type.
    Write("main/images/named.png", std::string("GIF89a") + Bytes({1, 0, 1, 0}));
    Write("main/images/text.png", "not an image");
    // A folder with an image's name: the path exists, but there is no file to read.
    std::filesystem::create_directories(theme() / "main" / "images" / "folder.png");
    // This file really exists, so the cases that climb out of the theme are refused for where they
    // lead and not because nothing is there.
    test::WriteFile(folder_.path() / "outside.png", PngHeader(8, 8));
    const struct {
        // As written in a skin file, relative to the module's folder "main". From there
        // "..\\..\\outside.png" goes up to the theme and then to the folder around it, where the
        // file is.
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
    // One embedder serves all the cases, so the count after the loop shows what was stored in
    // total: small.png, at-limit.png and named.png.
    ImageEmbedder images;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const ThemeImage image = images.Load(themeFolder(), u"main", platform::DecodeUtf8(c.value));
        EXPECT_EQ(image.outcome, c.outcome);
    }
    // small.png by either separator is one image.
    ASSERT_EQ(images.images().size(), 3u);
    // Already embedded in the loop, so this call only fetches its index.
    const ThemeImage gif = images.Load(themeFolder(), u"main", u"images\\named.png");
    // The type comes from the bytes, not from the name.
    const std::string& uri = images.images()[gif.index].dataUri;
    // Searching backwards from position 0 tests for a prefix. "R0lGODlh" is the Base64 of
    // "GIF89a".
    EXPECT_EQ(uri.rfind("data:image/gif;base64,R0lGODlh", 0), 0u) << uri;
}

TEST_F(ImageEmbedderTest, EmbedsTheSameBytesOnceWhateverNamesThem) {
    // The same bytes lie in two modules and, below, in a second theme. other.png differs by one
    // pixel in height, so its length is the same and only its content tells it apart.
    Write("common/images/logo.png", PngHeader(8, 8));
    Write("main/images/copy.png", PngHeader(8, 8));
    Write("main/images/other.png", PngHeader(8, 9));
    test::WriteFile(folder_.path() / "second" / "main" / "logo.png", PngHeader(8, 8));
    ImageEmbedder images;
    const ThemeImage logo = images.Load(themeFolder(), u"common", u"images\\logo.png");
    const ThemeImage again = images.Load(themeFolder(), u"common", u"images\\logo.png");
    const ThemeImage copy = images.Load(themeFolder(), u"main", u"images\\copy.png");
    const ThemeImage otherTheme =
        images.Load((folder_.path() / "second").u16string(), u"main", u"logo.png");
    const ThemeImage other = images.Load(themeFolder(), u"main", u"images\\other.png");
    for (const ThemeImage* image : {&logo, &again, &copy, &otherTheme, &other})
        ASSERT_EQ(image->outcome, ImageOutcome::embedded);
    // Equal indexes mean one shared entry in images(), whether the same path is loaded twice or
    // another path leads to the same bytes.
    EXPECT_EQ(again.index, logo.index);
    EXPECT_EQ(copy.index, logo.index);
    EXPECT_EQ(otherTheme.index, logo.index);
    EXPECT_NE(other.index, logo.index);
    EXPECT_EQ(images.images().size(), 2u);
}

TEST_F(ImageEmbedderTest, StopsEmbeddingWhenThePageBudgetIsSpent) {
    // Three images of the same size, different bytes.
    Write("common/a.png", PngHeader(1, 2));
    Write("common/b.png", PngHeader(2, 1));
    Write("common/c.png", PngHeader(2, 2));
    // Measures what one image costs as a data URI. The three headers have equal length, so their
    // URIs do too.
    ImageEmbedder measure;
    measure.Load(themeFolder(), u"common", u"a.png");
    // The budget is exactly two URIs: the second image must still fit when it uses up the last
    // character, and the third must not.
    ImageEmbedder images(measure.images().front().dataUri.size() * 2);
    EXPECT_EQ(images.Load(themeFolder(), u"common", u"a.png").outcome, ImageOutcome::embedded);
    EXPECT_EQ(images.Load(themeFolder(), u"common", u"b.png").outcome, ImageOutcome::embedded);
    EXPECT_EQ(images.Load(themeFolder(), u"common", u"c.png").outcome, ImageOutcome::pageFull);
    // What the page holds already costs nothing more.
    EXPECT_EQ(images.Load(themeFolder(), u"common", u"a.png").outcome, ImageOutcome::embedded);
}

// The paths in these cases stay inside the theme as text, so only following the links shows where
// the files really are.
TEST_F(ImageEmbedderTest, RefusesFilesThatLinksBringInFromOutside) {
    Write("main/images/inside.png", PngHeader(1, 1));
    test::WriteFile(folder_.path() / "elsewhere" / "secret.png", PngHeader(8, 8));
    // Each link is made only if the one before it worked, so the variable keeps the first failure
    // for the skip message.
    std::error_code error;
    std::filesystem::create_symlink(folder_.path() / "elsewhere" / "secret.png",
                                    theme() / "main" / "images" / "file-link.png", error);
    if (!error)
        std::filesystem::create_directory_symlink(folder_.path() / "elsewhere",
                                                  theme() / "main" / "folder-link", error);
    // A relative target is resolved from the link's own folder, so this points to the inside.png
    // next to it.
    if (!error)
        std::filesystem::create_symlink("inside.png",
                                        theme() / "main" / "images" / "inner-link.png", error);
    // Creating links can need a privilege, on Windows for example, and that says nothing about the
    // embedder, so the test is skipped and not failed.
    if (error) GTEST_SKIP() << "no symbolic links here: " << error.message();
    ImageEmbedder images;
    EXPECT_EQ(images.Load(themeFolder(), u"main", u"images\\file-link.png").outcome,
              ImageOutcome::linkLeavesTheme);
    // Here the link is a folder in the middle of the path and secret.png itself is an ordinary
    // file, so checking only the last part for a link would miss it.
    EXPECT_EQ(images.Load(themeFolder(), u"main", u"folder-link\\secret.png").outcome,
              ImageOutcome::linkLeavesTheme);
    // A link that stays inside the theme is the theme's own file.
    EXPECT_EQ(images.Load(themeFolder(), u"main", u"images\\inner-link.png").outcome,
              ImageOutcome::embedded);
}

PreviewBox Box(const char16_t* name, std::int32_t left, std::int32_t top, std::int32_t width,
               std::int32_t height) {
    return {name, {left, top, width, height}, std::nullopt};
}

TEST(LayoutSvg, LabelsEachBoxWithTheLongestTextThatFitsAndListsTheRest) {
    // From large to tiny, so that each kind of label is needed once: name with rectangle, name
    // alone, number, and the list for boxes that get no label. Flat has a height but no width, so
    // it has no area.
    const std::vector<PreviewBox> boxes = {
        Box(u"MainWindow", 100, 80, 800, 600),  Box(u"Toolbar", 0, 0, 800, 32),
        Box(u"NarrowPanel", 10, 100, 150, 300), Box(u"Slot", 200, 100, 30, 30),
        Box(u"Speck", 300, 100, 2, 2),          Box(u"Flat", 400, 100, 0, 50),
    };
    const LayoutHtml layout = LayoutSvg(boxes);
    // The rectangle is printed as given: Toolbar stays at 0,0 though the window is at 100,80. Slot
    // is the fourth box and gets the number 4, although the three before it need none. The
    // literals are split after the multiplication sign because the digits that follow would extend
    // its escape.
    const struct {
        const char* what;
        const char* html;
    } expected[] = {
        {"the window, by name and rectangle",
         ">MainWindow <tspan class=\"dim\">100,80 800\xC3\x97"
         "600</tspan></text>"},
        {"the toolbar, inside it",
         ">Toolbar <tspan class=\"dim\">0,0 800\xC3\x97"
         "32</tspan></text>"},
        {"a narrow box, by name alone", ">NarrowPanel</text>"},
        {"a small box, by a number",
         "<li>4: Slot 200,100 30\xC3\x97"
         "30</li>"},
        {"a speck, in the list",
         "<li>Speck 300,100 2\xC3\x97"
         "2: too small to label</li>"},
        {"a box of no area, in the list",
         "<li>Flat 400,100 0\xC3\x97"
         "50: no area, not drawn</li>"},
    };
    for (const auto& c : expected)
        EXPECT_NE(layout.html.find(c.html), std::string::npos) << c.what << "\n" << layout.html;
    // Flat may appear in the list, but no drawn element may carry its name.
    EXPECT_EQ(layout.html.find("data-section=\"Flat\""), std::string::npos)
        << "a box of no area drawn";
}

TEST(LayoutSvg, GrowsWithItsBoxesAndDrawsOnlyTheLargestOfVeryMany) {
    EXPECT_FALSE(LayoutSvg({Box(u"Window", 0, 0, 800, 600)}).wide);
    std::vector<PreviewBox> many = {Box(u"Window", 0, 0, 2000, 2000)};
    // Panel i is 5 wide and i high, so its area is 5 times i and no two panels tie. It stands at i
    // * 10, which lets the checks below find a panel by its position.
    for (std::int32_t i = 1; i <= 160; ++i) many.push_back(Box(u"Panel", i * 10, 0, 5, i));
    const LayoutHtml layout = LayoutSvg(many);
    EXPECT_TRUE(layout.wide);
    // Counts the rectangles in the drawing. The total equals the number of boxes drawn, so the
    // layout must not use a rect for anything else, such as a background.
    std::size_t drawn = 0;
    for (std::size_t at = layout.html.find("<rect "); at != std::string::npos;
         at = layout.html.find("<rect ", at + 1))
        ++drawn;
    // Of the 161 boxes the window and 149 panels are kept, those with i from 12 to 160.
    EXPECT_EQ(drawn, 150u);
    // The smallest: 5 wide and 1 to 11 high.
    EXPECT_NE(layout.html.find("<li>Panel 10,0 5\xC3\x97"
                               "1: not drawn, only the 150 largest boxes are</li>"),
              std::string::npos);
    // Panel 12 is the smallest one still drawn. Together with the check above, this pins the cut
    // between two neighbouring sizes.
    EXPECT_EQ(layout.html.find("<li>Panel 120,0 5\xC3\x97"
                               "12: not drawn"),
              std::string::npos);
}

TEST(HtmlText, EscapesEverythingThatCouldLeaveTextOrAnAttribute) {
    // The "&" of an entity already in the text is escaped again, so text has to be escaped exactly
    // once.
    EXPECT_EQ(HtmlEscaped(std::u16string_view(u"<a href=\"x\" title='y'>&amp;</a>")),
              "&lt;a href=&quot;x&quot; title=&#39;y&#39;&gt;&amp;amp;&lt;/a&gt;");
    // A tab is kept, while the control characters 0x01 and 0x7F become U+FFFD.
    EXPECT_EQ(HtmlEscaped(std::u16string_view(u"caf\u00e9\tx\x01y\x7f")),
              "caf\xC3\xA9\tx\xEF\xBF\xBDy\xEF\xBF\xBD");
    // Half a surrogate pair has no valid UTF-8 form, so it is replaced as well.
    EXPECT_EQ(HtmlEscaped(std::u16string_view(u"lone \xD800 half")), "lone \xEF\xBF\xBD half");
    // The controls from 0x80 up are replaced too, but 0xA0, the no-break space just past them, is
    // kept. The literal is split because "3" would be read as part of the escape before it.
    EXPECT_EQ(HtmlEscaped(std::u16string_view(u"x\x85y\x9b"
                                              u"31m\xa0")),
              "x\xEF\xBF\xBDy\xEF\xBF\xBD"
              "31m\xC2\xA0");
}

TEST(HtmlText, EncodesBase64WithPadding) {
    // Lengths from 0 to 6 cover each remainder by three twice: one byte left over gives "==", two
    // give "=", none gives no padding.
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases) EXPECT_EQ(Base64(plain), encoded) << plain;
    // Bytes above 0x7F must count as unsigned, and the zero at the end must not cut the input
    // short: the bits make the groups 63, 63, 56 and 0, which are "/", "/", "4" and "A".
    EXPECT_EQ(Base64(Bytes({0xFF, 0xFE, 0x00})), "//4A");
}

}  // namespace
}  // namespace veneerkit::tool
