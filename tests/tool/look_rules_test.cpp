// What the eye sees of a theme: the contrast of the colour pairs a schema names, images that do
// not decode as their names say or exceed the host's size, and values in quotes.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "checks/contrast.h"
#include "checks/image_probe.h"
#include "checks/kind_check.h"
#include "checks/theme_lint.h"
#include "checks/theme_schema.h"
#include "package/solid_png.h"
#include "platform/utf8_text.h"
#include "temp_folder.h"
#include "theme_files/rgb_colour.h"

namespace veneerkit::tool {
namespace {

// Checks colour contrast, image and value rules, first through their own functions and then
// through whole lint runs. The LookRules fixture writes a theme "t" into a temporary folder, and
// its Lint method runs lint on it with this schema and reduces the report to rule, line and
// column. The schema decides what the cases expect: each side of a contrast pair is a list of keys
// tried in order, from the module's to the common ones, and only the common colours have defaults.
// The other tests cover the contrast arithmetic, image decoding, colour values and the reading and
// writing of schemas.
constexpr const char* kSchema = R"({
  "format": "veneerkit-theme-schema", "version": 1,
  "modules": {
    "common": {"sections": {
      "Skin": {"keys": {"Description": {"kind": "text"}}},
      "Colors": {"keys": {"Text": {"kind": "colour", "default": "#000000"},
                          "Background": {"kind": "colour", "default": "#FFFFFF"}}}}},
    "editor": {"sections": {
      "Editor": {"keys": {"Text": {"kind": "colour"}, "Background": {"kind": "colour"},
                          "Gutter": {"kind": "file", "maxWidth": 64, "maxHeight": 32},
                          "Title": {"kind": "text"}}}}}
  },
  "contrast": [
    {"name": "text on the editor", "as": "text",
     "foreground": ["editor/Editor/Text", "common/Colors/Text"],
     "background": ["editor/Editor/Background", "common/Colors/Background"]},
    {"name": "text on the gutter", "as": "part",
     "foreground": ["editor/Editor/Text", "common/Colors/Text"],
     "background": ["editor/Editor/Gutter", "editor/Editor/Background"]}
  ]
})";

// The ratio does not depend on which colour comes first, as black and white in both orders show.
// The two greys next to each other, #767676 and #777777, fall on either side of the 4.5 limit on
// white.
TEST(Contrast, MeasuresAsTheGuidelinesDo) {
    const struct {
        std::uint32_t a, b;
        double ratio;
    } cases[] = {
        {0x000000, 0xFFFFFF, 21.0}, {0xFFFFFF, 0x000000, 21.0}, {0x777777, 0x777777, 1.0},
        {0x767676, 0xFFFFFF, 4.54},  // the lightest grey that passes as text on white
        {0x777777, 0xFFFFFF, 4.48}, {0x15171C, 0x0F1115, 1.05},
    };
    // The expected ratios are given to two decimals, so the tolerance is half a unit of the last
    // one.
    for (const auto& c : cases) EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.005) << c.a;
    // The text is cut, not rounded: 4.4999 rounded would read 4.50:1, and a pair that fails would
    // be shown with a ratio that seems to pass.
    EXPECT_EQ(RatioText(4.4999), "4.49:1");
    EXPECT_EQ(RatioText(21), "21.00:1");
    EXPECT_EQ(LeastContrast(ContrastUse::text), 4.5);
    EXPECT_EQ(LeastContrast(ContrastUse::part), 3.0);
}

// The pairs include colours equal to their background, where the search starts from a ratio of 1,
// and both light and dark backgrounds, so that a passing colour may lie in either direction.
TEST(Contrast, NearestPassingColourKeepsTheHueAndChangesLeast) {
    const struct {
        std::uint32_t foreground, background;
        double least;
    } cases[] = {
        {0x808080, 0xFFFFFF, 4.5}, {0x808080, 0x1E1E1E, 4.5}, {0x8B0000, 0xFF0000, 4.5},
        {0x15171C, 0x0F1115, 4.5}, {0x2060FF, 0x777777, 3.0}, {0x000000, 0x000000, 4.5},
        {0xFFFFFF, 0xFFFFFF, 3.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(HexRgb(c.foreground) + " on " + HexRgb(c.background));
        const std::uint32_t passing = NearestPassingColour(c.foreground, c.background, c.least);
        EXPECT_GE(ContrastRatio(passing, c.background), c.least) << HexRgb(passing);
        // The hue stays: the channels keep their order.
        const auto channels = [](std::uint32_t rgb) {
            // The shift binds tighter than the &, so each term moves its channel down first and
            // then masks it: 0x2060FF gives 0x20, 0x60 and 0xFF.
            return std::tuple(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
        };
        const auto [r, g, b] = channels(passing);
        const auto [fr, fg, fb] = channels(c.foreground);
        // Compares the order of each two channels before and after. For 0x2060FF, where red is
        // below green and green below blue, both must still hold; equal channels may part only so
        // far as the first stays at least the second.
        EXPECT_EQ(fr >= fg, r >= g);
        EXPECT_EQ(fg >= fb, g >= b);
        EXPECT_EQ(fr >= fb, r >= b);
    }
    // This checks that the change is the least one: #777777 is nearer to #808080 but reaches only
    // 4.48 on white, so #767676 with 4.54 is the first grey to pass.
    EXPECT_EQ(HexRgb(NearestPassingColour(0x808080, 0xFFFFFF, 4.5)), "#767676");
}

class LookRules : public ::testing::Test {
protected:
    // Paths are relative to the temporary folder, so a theme file has to start with "t/" for Theme
    // to cover it.
    void Write(const std::string& relative, const std::string& bytes) {
        test::WriteFile(folder_.path() / std::filesystem::u8path(relative), bytes);
    }
    ThemeFolder Theme() const {
        // make_preferred turns the separators into the platform's own, as a native path given to
        // lint would have them.
        return {(folder_.path() / "t").make_preferred().u16string(), u"t"};
    }
    // Lints the whole theme as it stands on disk at the time of the call. The result keeps the
    // report's order, which the tests compare as well; a caller that also wants messages and hints
    // passes a vector, which is overwritten.
    std::vector<std::tuple<std::string, std::size_t, std::size_t>> Lint(
        std::vector<LintFinding>* findings = nullptr) {
        LintReport report;
        LintTheme(Theme(), report, &schema_);
        std::vector<std::tuple<std::string, std::size_t, std::size_t>> found;
        for (const LintFinding& finding : report.findings)
            found.emplace_back(finding.kind, finding.line, finding.column);
        if (findings != nullptr) *findings = report.findings;
        return found;
    }

    test::TempFolder folder_;
    // Each test parses the schema afresh with its fixture object, so a schema text that is refused
    // stops every LookRules test before its body.
    ThemeSchema schema_ = ParseThemeSchema(kSchema);
};

using Found = std::vector<std::tuple<std::string, std::size_t, std::size_t>>;

TEST_F(LookRules, ContrastBelowTheLeastAtTheForegroundsPlace) {
    Write("t/common/skin.ini", "[Skin]\nDescription=T\n[Colors]\nText=#15171C\n");
    // The first case gives two findings because without a Gutter the second pair falls back to the
    // editor's Background. In the third, #949494 on white is a little over 3:1, enough for the
    // part and too little for the text. In the fourth only the text pair is judged: none of the
    // part's background keys is set or has a default.
    const struct {
        const char* name;
        std::string editor;
        Found found;
        const char* saying;
    } cases[] = {
        {"dark text on a dark background, from the common file",
         "[Editor]\nBackground=#0F1115\n",
         {{"low-contrast", 4, 6}, {"low-contrast", 4, 6}},
         "#15171C on [Editor] Background #0F1115 has a contrast of 1.05:1, below the 4.5:1"},
        {"the module's own text passes", "[Editor]\nBackground=#0F1115\nText=#E0E0E0\n", {}, ""},
        {"a part needs 3:1 only",
         "[Editor]\nBackground=#FFFFFF\nText=#949494\n",
         {{"low-contrast", 3, 6}},
         "text on the editor"},
        {"the defaults answer where nothing else does",
         "[Editor]\nText=#FAFAFA\n",
         {{"low-contrast", 2, 6}},
         "[Colors] Background (default) #FFFFFF"},
        // The host falls back to the common text only because a typo hides the module's: the
        // typo is the one finding.
        {"a colour hidden by a section's typo",
         "[Editor]\nBackground=#0F1115\n[Editr]\nText=#E0E0E0\n",
         {{"unknown-section", 3, 1}},
         "section [Editr] is not one the host reads (did you mean [Editor]?)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case replaces the editor's file alone, so the common Text stays as the colour to
        // fall back on.
        Write("t/editor/skin.ini", c.editor);
        std::vector<LintFinding> findings;
        EXPECT_EQ(Lint(&findings), c.found);
        // A case that expects no finding ends here, as front() needs at least one.
        if (findings.empty()) continue;
        EXPECT_NE(findings.front().message.find(c.saying), std::string::npos)
            << findings.front().message;
        // In the typo case the two low-contrast findings are held back, and the hint on the
        // section's name counts them instead.
        EXPECT_NE(findings.front().hint.find(findings.front().kind == "low-contrast"
                                                 ? "the nearest colour of the same hue"
                                                 : "fixing this also settles 2 findings"),
                  std::string::npos)
            << findings.front().hint;
    }
}

TEST_F(LookRules, AnImageStandsForItsMeanColourAndTheWorstPairIsNamed) {
    Write("t/common/skin.ini", "[Skin]\nDescription=T\n");
    Write("t/editor/gutter.png", SolidPng(8, 8, 0x202020));
    // Gutter comes before Background in the second pair's list, so the image's colour is used
    // there: #303030 passes on white but not on #202020.
    Write("t/editor/skin.ini", "[Editor]\nBackground=#FFFFFF\nText=#303030\nGutter=gutter.png\n");
    const std::optional<ContrastReading> worst = WorstContrast(Theme(), schema_);
    ASSERT_TRUE(worst.has_value());
    EXPECT_EQ(platform::EncodeUtf8(worst->pair->name), "text on the gutter");
    EXPECT_EQ(HexRgb(worst->background), "#202020");
    // Both sides come from the same function, so the tolerance allows for floating-point error
    // only.
    EXPECT_NEAR(worst->ratio, ContrastRatio(0x303030, 0x202020), 1e-9);
    EXPECT_EQ(worst->foregroundPlace.line, 3u);
    EXPECT_EQ(Lint(), (Found{{"low-contrast", 3, 6}}));
    // All pairs that could be read are returned, the passing one too, while lint reports just the
    // one that fails.
    EXPECT_EQ(ReadThemeContrast(Theme(), schema_).size(), 2u);
}

TEST_F(LookRules, ImagesThatDoNotDecodeAsNamedOrExceedTheHostsSize) {
    Write("t/common/skin.ini", "[Skin]\nDescription=T\n[Colors]\nText=#000000\n");
    std::string cut = SolidPng(8, 8, 0xFFFFFF);
    // A PNG ends with a closing chunk of 12 bytes, so taking off 20 also cuts into the chunk
    // before it.
    cut.resize(cut.size() - 20);
    Write("t/editor/text.png", "not an image at all");
    // The length is given because the bytes contain zeros, at the first of which a plain C string
    // would end.
    Write("t/editor/gif.png", std::string("GIF89a\x08\x00\x08\x00\x80\x00\x00", 13));
    Write("t/editor/cut.png", cut);
    // One pixel over the schema's maxWidth of 64; tall.png is one over the maxHeight of 32, and
    // fits.png has exactly both limits, which are allowed.
    Write("t/editor/wide.png", SolidPng(65, 8, 0xFFFFFF));
    Write("t/editor/tall.png", SolidPng(8, 33, 0xFFFFFF));
    Write("t/editor/fits.png", SolidPng(64, 32, 0xFFFFFF));
    Write("t/editor/notes.txt", "any text");
    const struct {
        const char* value;
        Found found;
        const char* saying;
    } cases[] = {
        {"text.png", {{"image-not-decoded", 2, 8}}, "holds no image the host decodes"},
        {"gif.png", {{"image-not-decoded", 2, 8}}, "holds a GIF one"},
        {"cut.png", {{"image-not-decoded", 2, 8}}, "damaged or cut-short PNG data"},
        {"wide.png",
         {{"image-too-large", 2, 8}},
         "65 by 8 pixels; the host draws no image wider "
         "than 64"},
        {"tall.png", {{"image-too-large", 2, 8}}, "taller than 32"},
        {"fits.png", {}, ""},
        {"notes.txt", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        // Black text on a white background, with the whole PNGs white as well, keeps contrast
        // findings out of the lists expected above.
        Write("t/editor/skin.ini",
              std::string("[Editor]\nGutter=") + c.value + "\nBackground=#FFFFFF\nText=#000000\n");
        std::vector<LintFinding> findings;
        EXPECT_EQ(Lint(&findings), c.found);
        if (findings.empty()) continue;
        EXPECT_NE(findings.front().message.find(c.saying), std::string::npos)
            << findings.front().message;
        // endColumn is one past the value's last character: "text.png" starts in column 8 and has
        // 8 characters, so it ends at 16.
        EXPECT_EQ(findings.front().endColumn, 8 + std::string(c.value).size());
    }
}

// Lint asks only whether an image decodes; it must answer as the decode that takes the pixels
// does, for every way a file can be cut short or damaged.
TEST(ImageDecode, DecodesWholeAnswersAsTheFullDecode) {
    // The explicit length keeps the zero bytes. The literal is split where a character that could
    // be read as a hex digit might otherwise join the escape before it.
    const std::string gif(
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\x00"
        "!\xF9\x04\x01\x00\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
        "\x02\x02\x44\x01\x00;",
        43);
    // 2 x 2 pixels of 24 bits, rows padded to 8 bytes.
    const std::string bmp(
        "BM\x46\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00"
        "\x28\x00\x00\x00\x02\x00\x00\x00\x02\x00\x00\x00\x01\x00\x18\x00"
        "\x00\x00\x00\x00\x10\x00\x00\x00\x13\x0B\x00\x00\x13\x0B\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\xFF\xFF\xFF\xFF\x00\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00",
        70);
    const std::string images[] = {SolidPng(8, 8, 0x336699), SolidPng(3, 5, 0xFFFFFF), gif, bmp};
    for (const std::string& image : images) {
        // The undamaged image must decode first; if it did not, the loops below could agree merely
        // because both functions refuse everything.
        ASSERT_TRUE(DecodesWhole(image));
        // Starts at 0, so the empty input is tried too, and stops one byte short of the whole
        // image.
        for (std::size_t length = 0; length < image.size(); ++length) {
            const std::string cut = image.substr(0, length);
            // Asks for the same answer, not for a refusal: a cut or changed file may still decode,
            // and then both must say so.
            EXPECT_EQ(DecodesWhole(cut), DecodeImage(cut).has_value()) << "cut at " << length;
        }
        for (std::size_t at = 0; at < image.size(); ++at) {
            std::string damaged = image;
            // XOR with a value other than zero changes the byte whatever it held: 0x00 becomes
            // 0x5A. The copy is made anew each time, so exactly one byte differs from the image.
            damaged[at] = static_cast<char>(damaged[at] ^ 0x5A);
            EXPECT_EQ(DecodesWhole(damaged), DecodeImage(damaged).has_value()) << "byte " << at;
        }
    }
}

TEST_F(LookRules, AValueInQuotesKeepsThem) {
    Write("t/common/skin.ini", "[Skin]\nDescription=T\n");
    // Only a value that starts and ends with the same quote mark is reported, so a lone quote,
    // quotes inside the text and an unmatched pair give nothing. The column is that of the opening
    // quote: in "Title = 'Demo' " the blanks around the = move it from 7 to 9.
    const struct {
        const char* line;
        Found found;
        const char* saying = "";
    } cases[] = {
        // The value shown once, in the quotes it has, not wrapped in more.
        {"Title=\"Demo\"",
         {{"quoted-value", 2, 7}},
         "[Editor] Title is written in quotes, which the host keeps as part of the value: it gets "
         "\"Demo\", quotes and all"},
        {"Title = 'Demo' ", {{"quoted-value", 2, 9}}, "it gets 'Demo', quotes"},
        {"Gutter=\"fits.png\"", {{"quoted-value", 2, 8}}},
        {"Title=\"", {}},
        {"Title=a \"b\" c", {}},
        {"Title=\"a'", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Write("t/editor/skin.ini",
              std::string("[Editor]\n") + c.line + "\nBackground=#FFFFFF\nText=#000000\n");
        std::vector<LintFinding> findings;
        EXPECT_EQ(Lint(&findings), c.found);
        if (findings.empty()) continue;
        EXPECT_NE(findings.front().message.find(c.saying), std::string::npos)
            << findings.front().message;
    }
}

// A name the host does not read, near no name it does: the author is told to remove it, not to
// change the host's schema.
TEST_F(LookRules, HintsSpeakToTheThemesAuthor) {
    Write("t/common/skin.ini", "[Skin]\nDescription=T\n[Qwertyuiop]\n");
    Write("t/zxcvbnm/skin.ini", "[Editor]\n");
    Write("t/editor/skin.ini", "[Editor]\nBackground=#FFFFFF\nText=#000000\nQwertyuiop=1\n");
    std::vector<LintFinding> findings;
    // A module is a folder and has no line to point at, so its finding is placed at 0:0.
    EXPECT_EQ(Lint(&findings),
              (Found{{"unknown-section", 3, 1}, {"unknown-key", 4, 1}, {"unknown-module", 0, 0}}));
    for (const LintFinding& finding : findings) {
        EXPECT_EQ(finding.hint.find("schema"), std::string::npos) << finding.hint;
        EXPECT_NE(finding.hint.find("remove it"), std::string::npos) << finding.hint;
    }
}

TEST(BadColour, SaysWhatTheHostGetsAndHowToWriteIt) {
    // "#000" is reported even though the host happens to get the right colour, because the short
    // form is not one it reads as meant.
    const struct {
        const char* value;
        const char* saying;
        const char* rewritten;  // empty: no fix
    } cases[] = {
        {"#00F", "the host gets #00FF00, not #0000FF", "#0000FF"},
        {"#000", "the host gets #000000 only by chance", "#000000"},
        {"hsl(0, 100%, 50%)", "not #FF0000", "#FF0000"},
        {"#12345G", "is not a colour", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::optional<ValueProblem> problem = CheckColourValue(platform::DecodeUtf8(c.value));
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->message.find(c.saying), std::string::npos) << problem->message;
        // A problem without a rewritten value turns into an empty string here, which matches the
        // cases marked as having no fix.
        EXPECT_EQ(platform::EncodeUtf8(problem->rewritten.value_or(u"")), c.rewritten);
    }
}

TEST(ContrastSchema, ReadsAndWritesPairsAndImageBounds) {
    const ThemeSchema schema = ParseThemeSchema(kSchema);
    ASSERT_EQ(schema.contrast.size(), 2u);
    EXPECT_EQ(schema.contrast[1].use, ContrastUse::part);
    EXPECT_EQ(platform::EncodeUtf8(schema.contrast[1].background[0].section), "Editor");
    EXPECT_EQ(schema.KeyFor(u"editor", u"Editor", u"Gutter")->maxWidth, 64);
    const std::string written = ThemeSchemaJson(schema);
    // Compares written text with written text, not with kSchema, whose layout the writer need not
    // keep. Anything lost or changed in reading back would show in the second text.
    EXPECT_EQ(ThemeSchemaJson(ParseThemeSchema(written)), written);
    // The order of the keys must survive writing, since it decides which colour is tried first.
    EXPECT_NE(written.find("\"foreground\": [\"editor/Editor/Text\", \"common/Colors/Text\"]"),
              std::string::npos)
        << written;
    // Stops where the key's own object begins, with six objects still open. Each case adds that
    // object and closes the rest, either at once or after a contrast list placed beside "modules".
    const std::string head = R"({"format": "veneerkit-theme-schema", "version": 1, "modules": {
        "m": {"sections": {"S": {"keys": {"K": )";
    const struct {
        std::string json;
        const char* saying;
    } refused[] = {
        {head + R"({"kind": "text", "maxWidth": 3}}}}}}})", "only file keys"},
        {head + R"({"kind": "file", "maxHeight": 0}}}}}}})", "at least 1"},
        {head + R"({"kind": "file"}}}}}}, "contrast": {}})", "is not a list"},
        {head + R"({"kind": "file"}}}}}}, "contrast": [{"name": "n", "as": "icon",
           "foreground": ["m/S/K"], "background": ["m/S/K"]}]})",
         "\"as\" is not text or part"},
        {head + R"({"kind": "file"}}}}}}, "contrast": [{"name": "n", "as": "text",
           "foreground": ["m/S"], "background": ["m/S/K"]}]})",
         "is not \"module/Section/Key\""},
        {head + R"({"kind": "file"}}}}}}, "contrast": [{"name": "n", "as": "text",
           "foreground": [], "background": ["m/S/K"]}]})",
         "\"foreground\" is not a list of keys"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.saying);
        try {
            ParseThemeSchema(c.json);
            // Reached only when the schema was accepted, which is the failure here. An exception
            // of another type is not caught, and gtest reports it as a failure of the test.
            ADD_FAILURE() << "read";
        } catch (const SchemaError& error) {
            EXPECT_NE(std::string(error.what()).find(c.saying), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace veneerkit::tool
