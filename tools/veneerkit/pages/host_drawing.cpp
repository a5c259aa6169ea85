#include "pages/host_drawing.h"

#include <algorithm>
#include <cstdint>

#include "color/color_blend.h"
#include "color/color_query.h"
#include "pages/html_text.h"
#include "pages/preview_html.h"
#include "platform/platform.h"
#include "skin/option_lookup.h"
#include "theme_files/module_view.h"
#include "theme_files/rgb_colour.h"

namespace veneerkit::tool {

using host_look::HostKey;

namespace {

// The modules' queries, answered by the core as the exports answer them.
class CoreQueries : public host_look::HostQueries {
public:
    explicit CoreQueries(const std::u16string& themeFolder)
        : main_(themeFolder, u"main"), editor_(themeFolder, u"editor") {}

    std::u16string Option(const char16_t* module, const char16_t* section, const char16_t* key,
                          const std::u16string& fallback, bool useCommon) override {
        return std::u16string(LookupOption(Of(module), section, key, fallback, useCommon));
    }
    std::u16string File(const char16_t* module, const char16_t* section, const char16_t* key,
                        bool useCommon) override {
        ModuleView& view = ViewOf(module);
        return LookupSkinFileIn(view.context(), view.themeFolder(), section, key, u"", useCommon);
    }
    std::int32_t Color(const char16_t* module, const char16_t* section, const char16_t* key,
                       std::int32_t fallback, bool useCommon) override {
        return LookupColor(Of(module), section, key, fallback, useCommon).value;
    }
    std::int32_t Integer(const char16_t* module, const char16_t* section, const char16_t* key,
                         std::int32_t fallback, bool useCommon) override {
        return LookupInteger(Of(module), section, key, fallback, useCommon).value;
    }
    host_look::Box Position(const char16_t* module, const char16_t* section,
                            bool useCommon) override {
        const ControlRectangle box = LookupControlRectangle(Of(module), section, useCommon).value;
        return host_look::Box{box.left, box.top, box.width, box.height};
    }

private:
    ModuleView& ViewOf(const char16_t* module) {
        return std::u16string_view(module) == u"main" ? main_ : editor_;
    }
    SkinContext& Of(const char16_t* module) { return ViewOf(module).context(); }
    ModuleView main_;
    ModuleView editor_;
};

// Windows' blink time unless set otherwise; the page draws the caret steady, as the viewer does
// at each redraw that the blink does not turn off.
constexpr std::int32_t kSystemBlinkMs = 530;

// The file the library named, taken through the page's image checks: a path inside the theme,
// as the first folder below it and the rest.
ThemeImage ImageOf(const std::u16string& themeFolder, const std::u16string& path,
                   ImageEmbedder& images) {
    if (path.empty()) return ThemeImage{};
    const std::u16string prefix = themeFolder + platform::PathSeparator();
    if (path.compare(0, prefix.size(), prefix) != 0) {
        ThemeImage outside;
        outside.outcome = ImageOutcome::outsideTheme;
        return outside;
    }
    const std::u16string inside = path.substr(prefix.size());
    const std::size_t split = inside.find(platform::PathSeparator());
    if (split == std::u16string::npos) return images.Load(themeFolder, u".", inside);
    return images.Load(themeFolder, inside.substr(0, split), inside.substr(split + 1));
}

std::string Hex(std::int32_t libraryColour) {
    const auto value = static_cast<std::uint32_t>(libraryColour);
    const std::uint32_t rgb = ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF);
    return HexRgb(rgb);
}

std::string Fill(const host_look::HostLook& look, HostKey key) {
    return "fill=\"" + Hex(look.Number(key)) + "\"";
}

std::string N(std::int32_t number) {
    return std::to_string(number);
}

// A font as SVG takes it: the theme's face first, the one the viewer's system would put in its
// place next; points at 96 dots an inch, as the viewer's screen has them, rounded as MulDiv does.
std::string FontAttributes(const host_look::HostLook& look, HostKey name, HostKey points) {
    return "font-family=\"" + HtmlEscaped(look.Text(name)) + ", 'Segoe UI', sans-serif\" " +
           "font-size=\"" + N((look.Number(points) * 96 + 36) / 72) + "\"";
}

std::string ImageUse(const ThemeImage& image, const char* cssClass, std::int32_t x, std::int32_t y,
                     std::uint32_t width, std::uint32_t height, bool stretched) {
    if (image.outcome != ImageOutcome::embedded || !image.facts) return "";
    const ImageFacts& facts = *image.facts;
    return "<svg class=\"" + std::string(cssClass) + "\" x=\"" + N(x) + "\" y=\"" + N(y) +
           "\" width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
           "\" viewBox=\"0 0 " + std::to_string(facts.width) + " " + std::to_string(facts.height) +
           "\" preserveAspectRatio=\"" + (stretched ? "none" : "xMidYMid meet") +
           "\"><use href=\"#" + ImageId(image.index) + "\"></use></svg>";
}

// The button image as the viewer draws it in the box of imageWidth x height at top: at its own
// size, or scaled to fit keeping its proportions, centred; its left is the script's.
std::string ButtonImage(const ImageFacts& facts, std::size_t index, std::uint32_t imageWidth,
                        std::int32_t height, std::int32_t top) {
    const auto boxWidth = static_cast<std::int32_t>(imageWidth);
    const host_look::DrawnSize drawn = host_look::FittedSize(
        static_cast<int>(facts.width), static_cast<int>(facts.height), boxWidth, height);
    return "<svg class=\"button-image\" data-dx=\"" + N((boxWidth - drawn.width) / 2) + "\" y=\"" +
           N(top + (height - drawn.height) / 2) + "\" width=\"" + N(drawn.width) + "\" height=\"" +
           N(drawn.height) + "\" viewBox=\"0 0 " + std::to_string(facts.width) + " " +
           std::to_string(facts.height) + "\" preserveAspectRatio=\"none\"><use href=\"#" +
           ImageId(index) + "\"></use></svg>";
}

// The non-client parts of a window as the system's default measures have them (Wine's, measured
// on the viewer: a frame of 820 x 600 has a client area of 812 x 554): the sizing border, the
// caption and the one-line menu bar. The viewer's client area is the theme's frame less these.
constexpr std::int32_t kBorder = 4;
constexpr std::int32_t kCaption = 19;
constexpr std::int32_t kMenuBar = 19;
// The system's place and size for a window that asks for none.
constexpr std::int32_t kDefaultFrameWidth = 820;
constexpr std::int32_t kDefaultFrameHeight = 600;

}  // namespace

HostDrawing ReadHostDrawing(const std::u16string& themeFolder, ImageEmbedder& images) {
    CoreQueries queries(themeFolder);
    HostDrawing drawing;
    drawing.look = host_look::ReadHostLook(queries, kSystemBlinkMs);
    drawing.icon = ImageOf(themeFolder, drawing.look.Text(HostKey::icon), images);
    drawing.buttonImage =
        ImageOf(themeFolder, drawing.look.Text(HostKey::toolbarButtonImage), images);
    drawing.gutter = ImageOf(themeFolder, drawing.look.Text(HostKey::gutter), images);
    return drawing;
}

std::string HostSvg(const HostDrawing& drawing, std::u16string_view status, bool named) {
    const host_look::HostLook& look = drawing.look;
    const host_look::Box& frame = look.Rectangle(HostKey::window);
    const bool sized = frame.width > 0 && frame.height > 0;
    const std::int32_t width = std::max(sized ? frame.width : kDefaultFrameWidth, 2 * kBorder + 1);
    const std::int32_t height =
        std::max(sized ? frame.height : kDefaultFrameHeight, 2 * kBorder + kCaption + kMenuBar + 1);
    const std::int32_t clientWidth = width - 2 * kBorder;
    const std::int32_t clientHeight = height - 2 * kBorder - kCaption - kMenuBar;
    const auto idOf = [&](const std::string& part) {
        return named ? " id=\"host-" + part + "\"" : std::string();
    };

    std::string svg = "<svg class=\"host\" width=\"" + N(width) + "\" height=\"" + N(height) +
                      "\" viewBox=\"0 0 " + N(width) + " " + N(height) +
                      "\" role=\"img\" aria-label=\"the theme drawn as the viewer draws it\"";
    svg += " data-padding=\"" + N(look.Number(HostKey::buttonPadding)) + "\"";
    // The window's fixed measures, for the script.
    svg += " data-text-margin=\"" + N(host_look::kTextMargin) + "\" data-button-inset=\"" +
           N(host_look::kButtonInset) + "\" data-gutter-digits=\"" + N(host_look::kGutterDigits) +
           "\" data-caret-width=\"" + N(host_look::kCaretWidth) + "\" data-status-padding=\"" +
           N(host_look::kStatusPadding) + "\" data-selection-end=\"" +
           N(host_look::kSelectionEndColumn) + "\"";
    svg += ">";
    // The frame: the system's caption, not the theme's, with the theme's title and icon.
    svg += "<rect class=\"frame\" width=\"" + N(width) + "\" height=\"" + N(height) + "\"></rect>";
    svg += ImageUse(drawing.icon, "icon", kBorder + 4, kBorder + 2, 16, 16, false);
    // The system's caption and menu font, not the theme's.
    const std::string systemFont = "font-family=\"Segoe UI, sans-serif\" font-size=\"12\"";
    svg += "<text class=\"caption\" " + systemFont + " x=\"" + N(kBorder + 24) + "\" y=\"" +
           N(kBorder + 14) + "\" data-room=\"" + N(width - 2 * kBorder - 24) + "\">" +
           HtmlEscaped(look.Text(HostKey::title)) + "</text>";
    svg += "<rect class=\"menu-bar\" x=\"" + N(kBorder) + "\" y=\"" + N(kBorder + kCaption) +
           "\" width=\"" + N(clientWidth) + "\" height=\"" + N(kMenuBar) + "\"></rect>";
    svg += "<text class=\"menu\" " + systemFont + " x=\"" + N(kBorder + 8) + "\" y=\"" +
           N(kBorder + kCaption + 14) + "\">Themes</text>";

    // The client area, which clips what the theme's rectangles put past it.
    svg += "<svg class=\"client\"" + idOf("client") + " x=\"" + N(kBorder) + "\" y=\"" +
           N(kBorder + kCaption + kMenuBar) + "\" width=\"" + N(clientWidth) + "\" height=\"" +
           N(clientHeight) + "\">";
    svg += "<rect width=\"" + N(clientWidth) + "\" height=\"" + N(clientHeight) + "\" " +
           Fill(look, HostKey::background) + "></rect>";
    // Above the status bar, whose height the script sets from the status font.
    svg += "<svg class=\"above-status\" width=\"" + N(clientWidth) + "\" height=\"" +
           N(clientHeight) + "\">";

    // The editor pane: its height reaches the status bar unless the theme gives one.
    const host_look::Box& bar = look.Rectangle(HostKey::toolbar);
    const std::int32_t toolbarBottom =
        bar.top + (bar.height > 0 ? bar.height : host_look::kDefaultToolbarHeight);
    const host_look::Box& pane = look.Rectangle(HostKey::editor);
    const std::int32_t paneTop = pane.height > 0 || pane.top > 0 ? pane.top : toolbarBottom;
    const std::int32_t paneWidth = pane.width > 0 ? pane.width : clientWidth - pane.left;
    svg += "<g class=\"editor\"" + idOf("editor") + " data-left=\"" + N(pane.left) +
           "\" data-top=\"" + N(paneTop) + "\" data-width=\"" + N(paneWidth) + "\" data-height=\"" +
           N(pane.height) + "\" " +
           FontAttributes(look, HostKey::editorFontName, HostKey::editorFontSize) + ">";
    svg += "<rect class=\"pane\" x=\"" + N(pane.left) + "\" y=\"" + N(paneTop) + "\" width=\"" +
           N(paneWidth) + "\" height=\"" + N(pane.height) + "\" " +
           Fill(look, HostKey::editorBackground) + "></rect>";
    const std::int32_t shade =
        BlendColors(look.Number(HostKey::lineNumbers), look.Number(HostKey::editorBackground),
                    host_look::kGutterShade);
    svg += "<g class=\"gutter\"" + idOf("gutter") + ">";
    if (drawing.gutter.outcome == ImageOutcome::embedded)
        svg += ImageUse(drawing.gutter, "gutter-image", 0, 0, 1, 1, true);
    else
        svg += "<rect class=\"gutter-shade\" fill=\"" + Hex(shade) + "\"></rect>";
    svg += "</g>";
    for (int line = host_look::kSelectionFirstLine; line <= host_look::kSelectionLastLine; ++line)
        svg += "<rect class=\"selection\"" + idOf("selection-" + N(line)) + " data-line=\"" +
               N(line) + "\" " + Fill(look, HostKey::selection) + "></rect>";
    svg += "<rect class=\"caret\"" + idOf("caret") + " " + Fill(look, HostKey::caret) + "></rect>";
    for (std::size_t line = 0; line < host_look::kSampleLines.size(); ++line) {
        svg += "<text class=\"number\" text-anchor=\"end\" " + Fill(look, HostKey::lineNumbers) +
               ">" + N(static_cast<std::int32_t>(line + 1)) + "</text>";
        svg += "<text class=\"line\" xml:space=\"preserve\" " + Fill(look, HostKey::editorText) +
               ">" +
               HtmlEscaped(host_look::ExpandTabs(host_look::kSampleLines[line],
                                                 look.Number(HostKey::tabWidth))) +
               "</text>";
    }
    svg += "</g>";

    // The toolbar, over the pane where they meet, and its four buttons.
    const std::int32_t barWidth = bar.width > 0 ? bar.width : clientWidth - bar.left;
    const std::int32_t barHeight = toolbarBottom - bar.top;
    const std::int32_t buttonHeight = std::max(0, barHeight - 2 * host_look::kButtonInset);
    std::uint32_t imageWidth = 0;
    if (drawing.buttonImage.outcome == ImageOutcome::embedded && drawing.buttonImage.facts)
        imageWidth = std::min<std::uint32_t>(drawing.buttonImage.facts->width,
                                             static_cast<std::uint32_t>(buttonHeight));
    svg += "<g class=\"toolbar\"" + idOf("toolbar") + " data-left=\"" + N(bar.left) +
           "\" data-top=\"" + N(bar.top) + "\" data-button-height=\"" + N(buttonHeight) +
           "\" data-image-width=\"" + std::to_string(imageWidth) + "\" " +
           FontAttributes(look, HostKey::toolbarFontName, HostKey::toolbarFontSize) + ">";
    svg += "<rect x=\"" + N(bar.left) + "\" y=\"" + N(bar.top) + "\" width=\"" + N(barWidth) +
           "\" height=\"" + N(barHeight) + "\" " + Fill(look, HostKey::toolbarBackground) +
           "></rect>";
    for (std::size_t i = 0; i < host_look::kButtonLabels.size(); ++i) {
        svg += "<g class=\"button\"" + idOf("button-" + std::to_string(i)) + ">";
        svg += "<rect class=\"hover\" y=\"" + N(bar.top + host_look::kButtonInset) +
               "\" height=\"" + N(buttonHeight) + "\" " + Fill(look, HostKey::buttonHover) +
               "></rect>";
        if (imageWidth > 0)
            svg += ButtonImage(*drawing.buttonImage.facts, drawing.buttonImage.index, imageWidth,
                               buttonHeight, bar.top + host_look::kButtonInset);
        svg += "<text class=\"label\" " + Fill(look, HostKey::buttonText) + ">" +
               HtmlEscaped(std::u16string(host_look::kButtonLabels[i])) + "</text>";
        svg += "</g>";
    }
    svg += "</g></svg>";

    // The status bar: the common colours and font, a rule of the text's colour at its top.
    const std::int32_t rule =
        BlendColors(look.Number(HostKey::commonText), look.Number(HostKey::commonBackground),
                    host_look::kStatusRuleShade);
    svg += "<g class=\"status\"" + idOf("status") + " " +
           FontAttributes(look, HostKey::commonFontName, HostKey::commonFontSize) + ">";
    svg += "<rect class=\"status-bar\" width=\"" + N(clientWidth) + "\" " +
           Fill(look, HostKey::commonBackground) + "></rect>";
    svg += "<rect class=\"status-rule\" width=\"" + N(clientWidth) + "\" height=\"1\" fill=\"" +
           Hex(rule) + "\"></rect>";
    svg += "<text class=\"status-text\" " + Fill(look, HostKey::commonText) + ">" +
           HtmlEscaped(status) + "</text>";
    svg += "</g></svg></svg>";
    return svg;
}

}  // namespace veneerkit::tool
