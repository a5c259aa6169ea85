/*
 * Writes the preview page of one theme from data gathered beforehand. ThemePreviewPage reads the
 * host drawing and builds the ThemePreview, then hands both to a ThemePageWriter, which only turns
 * them into HTML. Write first gives ids to the rows of the common part, so that rows elsewhere can
 * link to them, and then appends the host view, header, navigation, palette and parts in page
 * order, with the image store last. The writer remembers which findings already have an anchor, so
 * the order in which pieces are written decides where the summary's links lead.
 */
#include <map>
#include <set>
#include <utility>

#include "pages/host_drawing.h"
#include "pages/html_page.h"
#include "pages/html_text.h"
#include "pages/preview_html.h"
#include "pages/preview_layout.h"
#include "pages/preview_page.h"
#include "pages/theme_preview.h"
#include "skin/normalize_name.h"

namespace veneerkit::tool {

namespace {

const char* SourceTag(OptionSource source) {
    switch (source) {
        case OptionSource::module:
            return "<span class=\"tag\">module</span>";
        case OptionSource::commonSection:
            return "<span class=\"tag common\">common</span>";
        case OptionSource::keyAlone:
            return "<span class=\"tag alone\">key alone</span>";
        case OptionSource::none:
            break;
    }
    return "<span class=\"tag none\">none</span>";
}

// Adds an s for every count but 1, so 0 gives "0 findings". The word must form its plural that
// way, and it goes into the page unescaped.
std::string Plural(std::size_t count, const char* word) {
    return std::to_string(count) + " " + word + (count == 1 ? "" : "s");
}

// Past these the palette is folded and a part gets an index of its sections, so that a huge
// theme's page opens on its content.
constexpr std::size_t kUnfoldedColours = 36;
constexpr std::size_t kSectionsWithoutIndex = 12;
// Past this a part's cards are laid out in a grid, each only when near the screen: columns that
// balance thousands of cards cost seconds.
constexpr std::size_t kSectionsInColumns = 60;

// Keeps references to its three inputs, which must outlive it, and serves for one Write: on a
// second call the findings would count as anchored already and get no ids.
class ThemePageWriter {
public:
    ThemePageWriter(const ThemePreview& preview, const HostDrawing& host,
                    const ImageEmbedder& images)
        : preview_(preview), host_(host), images_(images) {}

    std::string Write() {
        // Has to run before any part is written. With an empty index Row finds no common row, and
        // each module's part would show the common values in full instead of linking to them.
        IndexCommonRows();
        const std::u16string& name =
            preview_.displayName ? *preview_.displayName : preview_.theme.name;
        std::string body;
        body += "<section class=\"host-view\"><h2>As the viewer draws it</h2>" +
                HostSvg(host_, u"Theme " + name + u": main and editor loaded", true) +
                "</section>\n";
        body += Header(name);
        body += "<nav class=\"parts\">";
        // The link and the id that Part writes are formed from the same index, so the two must
        // change together.
        for (std::size_t i = 0; i < preview_.parts.size(); ++i)
            body += "<a href=\"#part-" + std::to_string(i) + "\">" +
                    HtmlEscaped(preview_.parts[i].folder) + "</a>";
        body += FilterBox() + "</nav>\n";
        body += Palette();
        for (std::size_t i = 0; i < preview_.parts.size(); ++i) body += Part(i);
        body += ImageStoreHtml(images_);
        return HtmlPage("Theme preview: " + HtmlEscaped(name), body);
    }

private:
    std::string Header(const std::u16string& name) {
        std::string html =
            "<header class=\"theme\"><div class=\"title\"><h1>" + HtmlEscaped(name) + "</h1>";
        html += "<div class=\"dim mono\">" + HtmlEscaped(preview_.theme.folder) + "</div>";
        if (!preview_.displayName)
            html +=
                "<div class=\"missing\">not listed: the common skin file gives no "
                "Description</div>";
        html += "</div>\n<div><h2>[Skin]</h2>";
        if (preview_.skinKeys.empty())
            html += "<p class=\"missing\">no [Skin] keys</p>";
        else {
            html += "<dl class=\"skin-keys\">";
            for (const auto& [key, value] : preview_.skinKeys)
                html += "<dt>" + HtmlEscaped(key) + "</dt><dd>" + HtmlEscaped(value) + "</dd>";
            html += "</dl>";
        }
        html += "</div>\n<div class=\"summary\"><h2>Lint</h2><p>";
        const auto& findings = preview_.lint.findings;
        html += findings.empty() ? "<span class=\"clean\">no findings</span>"
                                 : "<span class=\"count missing\">" +
                                       Plural(findings.size(), "finding") + "</span>";
        html += " in " + Plural(preview_.lint.files, "skin file") + "</p>";
        if (!preview_.checkedAgainst.empty())
            html += "<p class=\"dim\">" + HtmlEscaped(preview_.checkedAgainst) + "</p>";
        if (!findings.empty()) {
            html += "<ol>";
            // The number in the link is the finding's index in lint.findings, the same one
            // Findings uses for the id, so the list must keep its order while the page is written.
            for (std::size_t i = 0; i < findings.size(); ++i)
                html += "<li>" +
                        FindingHtml(findings[i], "<a href=\"#finding-" + std::to_string(i) + "\">" +
                                                     Where(findings[i]) + "</a>") +
                        "</li>";
            html += "</ol>";
        }
        return html + "</div></header>\n";
    }

    std::string Palette() {
        // The limit is inclusive: 36 colours start open, 37 start folded. Folded colours are still
        // in the page.
        const bool open = preview_.palette.size() <= kUnfoldedColours;
        std::string html = "<section class=\"block palette group\"><details class=\"folded\"" +
                           std::string(open ? " open" : "") +
                           "><summary><h2>Palette <span class=\"dim\">" +
                           Plural(preview_.palette.size(), "colour") +
                           "</span></h2></summary><ul class=\"palette\">";
        for (const PaletteColour& colour : preview_.palette) {
            html += "<li class=\"row\">" + SwatchHtml(colour.rgb, u"") + "<span class=\"uses\">";
            for (std::size_t i = 0; i < colour.uses.size(); ++i)
                html += (i == 0 ? "" : "<br>") + HtmlEscaped(colour.uses[i]);
            html += "</span></li>";
        }
        return html + "</ul></details></section>\n";
    }

    std::string Part(std::size_t index) {
        const PreviewPart& part = preview_.parts[index];
        std::string html = "<section class=\"block part group\" id=\"part-" +
                           std::to_string(index) + "\"><div class=\"part-head\"><h2>" +
                           HtmlEscaped(part.folder) + "</h2><span class=\"dim mono\">" +
                           HtmlEscaped(part.file) + "</span>";
        if (!part.fileRead) html += "<span class=\"missing\">cannot be read</span>";
        html += "</div>";
        // The part's own findings are written before its cards, so they also come first in the
        // order that hands out anchors.
        html += Findings(part.findings);
        // Twelve sections get no index, thirteen do. A part large enough for the grid below, with
        // more than 60 sections, therefore has an index too.
        if (part.sections.size() > kSectionsWithoutIndex) html += Index(index);
        html += part.sections.size() > kSectionsInColumns ? "<div class=\"cards many\">"
                                                          : "<div class=\"cards\">";
        if (!part.boxes.empty()) {
            const LayoutHtml layout = LayoutSvg(part.boxes);
            html += std::string("<article class=\"card layout") + (layout.wide ? " wide" : "") +
                    "\"><h3>layout <span class=\"dim\">to scale</span></h3>" + layout.html +
                    "</article>";
        }
        // The key-alone card is wide, under the others.
        std::string keysAlone;
        for (std::size_t i = 0; i < part.sections.size(); ++i) {
            // The key-alone card is collected in its own string and appended after the div of
            // cards is closed, but its id still uses its position in part.sections, as the index
            // does. The last argument is true just for the named sections of the first part, whose
            // rows are the targets of the links from elsewhere.
            const PreviewSection& section = part.sections[i];
            (section.anySection ? keysAlone : html) +=
                Card(section, SectionId(index, i), index == 0 && !section.anySection);
        }
        return html + "</div>" + keysAlone + "</section>\n";
    }

    // Part and Index both form ids here, so links and targets agree. Positions, unlike section
    // names, are unique and need no escaping: the first section of the third part is
    // part-2-section-0.
    static std::string SectionId(std::size_t part, std::size_t section) {
        return "part-" + std::to_string(part) + "-section-" + std::to_string(section);
    }

    std::string Index(std::size_t index) {
        const PreviewPart& part = preview_.parts[index];
        std::string html = "<details class=\"index\"><summary>index of " +
                           Plural(part.sections.size(), "section") +
                           "</summary><ol class=\"index\">";
        for (std::size_t i = 0; i < part.sections.size(); ++i)
            html += "<li><a href=\"#" + SectionId(index, i) + "\">" +
                    SectionTitle(part.sections[i]) + "</a></li>";
        return html + "</ol></details>";
    }

    // Returns markup in which the name is already escaped, so callers insert it as it is.
    static std::string SectionTitle(const PreviewSection& section) {
        return section.anySection ? "any section, by key alone"
                                  : "[" + HtmlEscaped(section.name) + "]";
    }

    // The common part comes first; its rows are where every common value is shown, once.
    void IndexCommonRows() {
        // Without a common part in front the index stays empty, and every row then shows its own
        // value.
        if (preview_.parts.empty() || preview_.parts[0].folder != u"common") return;
        for (const PreviewSection& section : preview_.parts[0].sections) {
            // The key-alone card repeats keys that are written in named sections. Its rows get no
            // ids; Row links them to the indexed row of the section their entry stands in.
            if (section.anySection) continue;
            for (const PreviewOption& option : section.options) {
                // The number is the map's size before the insertion, so with five entries in it
                // the next id is common-5. emplace keeps the first id of a section and key that
                // come again, and such a repeat uses up no number.
                const std::string id = "common-" + std::to_string(commonRows_.size());
                commonRows_.emplace(
                    std::make_pair(
                        NormalizeName(option.section.empty() ? section.name : option.section),
                        NormalizeName(option.key)),
                    id);
            }
        }
    }

    // The id of the common part's row that shows the value, or empty.
    std::string CommonRowOf(const PreviewOption& option) const {
        // Both names have to be normalized just as IndexCommonRows does it, or spellings that
        // differ in case would not match.
        const auto found = commonRows_.find(
            std::make_pair(NormalizeName(option.section), NormalizeName(option.key)));
        return found != commonRows_.end() ? found->second : std::string();
    }

    // showsCommon is passed on to each row: true makes the rows bear the ids that others link to,
    // false makes rows with a common value into links.
    std::string Card(const PreviewSection& section, const std::string& id, bool showsCommon) {
        std::string html = section.anySection   ? "<article class=\"card keys-alone group\""
                           : section.commonOnly ? "<article class=\"card inherited group\""
                                                : "<article class=\"card group\"";
        html += " id=\"" + id + "\"><h3 class=\"group-name\">";
        html += SectionTitle(section);
        if (section.anySection) html += " <span class=\"dim\">(common file)</span>";
        if (section.commonOnly) html += " <span class=\"dim\">only in the common file</span>";
        html += "</h3><table>";
        for (const PreviewOption& option : section.options) html += Row(option, showsCommon);
        html += "</table>" + Findings(section.findings) + "</article>\n";
        return html;
    }

    // A value the common file gives is shown in the common part's row; elsewhere a link to it.
    std::string Row(const PreviewOption& option, bool showsCommon) {
        // A value from the module's own file is not looked up. The common file may give the same
        // section and key, and the row would then link to the value that the module overrides.
        const std::string commonRow =
            option.option.source == OptionSource::module ? std::string() : CommonRowOf(option);
        // The link stands in for the value, its swatch and its image, but the findings are
        // repeated. They bear no id here if the common part, written earlier, has shown them
        // already.
        if (!commonRow.empty() && !showsCommon) {
            std::string html = "<tr class=\"row\">" + KeyCell(option.key) +
                               "<td class=\"value\"><a class=\"common-link\" href=\"#" + commonRow +
                               "\">common [" + HtmlEscaped(option.section) + "] " +
                               HtmlEscaped(option.key) + "</a>" + Findings(option.findings) +
                               "<div class=\"where\">" + SourceTag(option.option.source) + "</div>";
            return html + "</td></tr>\n";
        }
        const std::string value = HtmlEscaped(option.option.value);
        const std::string anchor =
            showsCommon && !commonRow.empty() ? " id=\"" + commonRow + "\"" : std::string();
        std::string html = "<tr class=\"row\"" + anchor + ">" + KeyCell(option.key) +
                           "<td class=\"value\"><div class=\"shown\"><code>" + value + "</code>";
        if (option.colour) html += SwatchHtml(*option.colour, option.option.value);
        html += "</div>";
        if (option.image) html += ImageHtml(*option.image);
        html += Findings(option.findings);
        html += "<div class=\"where\">";
        html += SourceTag(option.option.source);
        // The file is empty when no written entry answers, and the row then ends with the source
        // tag alone.
        if (!option.file.empty())
            html += " <span class=\"mono\">" + HtmlEscaped(InsideTheme(option.file)) + ":" +
                    std::to_string(option.line) + "</span>";
        return html + "</div></td></tr>\n";
    }

    // A file named as lint names it, without the theme's folder the page is about.
    std::u16string InsideTheme(const std::u16string& file) const {
        const std::u16string& prefix = preview_.theme.name;
        // The file must be longer than the prefix, because the substr below also skips the
        // separator after it and would throw if it started past the end. For a theme named Dark,
        // Dark/main/skin.ini becomes main/skin.ini.
        if (file.size() > prefix.size() && file.compare(0, prefix.size(), prefix) == 0)
            return file.substr(prefix.size() + 1);
        return file;
    }

    // The first place a finding shows bears the anchor the summary links to.
    std::string Findings(const FindingRefs& refs) {
        std::string html;
        for (const std::size_t i : refs) {
            const LintFinding& finding = preview_.lint.findings[i];
            // insert reports true only the first time this index comes up. A finding on a common
            // key can show in several parts, while an id may occur once in a document, so later
            // showings get none. This makes Findings change state, and calling it for text that is
            // then thrown away would lose the anchor.
            const bool first = anchored_.insert(i).second;
            html += "<div class=\"finding\"" +
                    (first ? " id=\"finding-" + std::to_string(i) + "\"" : std::string()) + ">" +
                    FindingHtml(finding, Where(finding)) + "</div>";
        }
        return html;
    }

    // Its severity, where, the message, the rule and the hint.
    static std::string FindingHtml(const LintFinding& finding, const std::string& where) {
        // The place comes in as finished markup, since the header passes a link and Findings a
        // plain span, so it is not escaped here. The message, kind and hint are plain text and
        // are.
        const std::string severity = SeverityName(finding.severity);
        std::string html = "<span class=\"severity " + severity + "\">" + severity + "</span> " +
                           where + " " + HtmlEscaped(finding.message) + " <span class=\"dim\">[" +
                           HtmlEscaped(finding.kind) + "]</span>";
        if (!finding.hint.empty())
            html += "<div class=\"hint\">hint: " + HtmlEscaped(finding.hint) + "</div>";
        return html;
    }

    static std::string Where(const LintFinding& finding) {
        return "<span class=\"mono\">" + HtmlEscaped(finding.file) +
               (finding.line == 0 ? "" : ":" + std::to_string(finding.line)) + "</span>";
    }

    const ThemePreview& preview_;
    const HostDrawing& host_;
    const ImageEmbedder& images_;
    // Indexes into lint.findings whose id is already on the page.
    std::set<std::size_t> anchored_;
    // By lower-cased section and key: the common part's row of that entry.
    std::map<std::pair<std::u16string, std::u16string>, std::string> commonRows_;
};

}  // namespace

std::string ThemePreviewPage(const ThemeFolder& theme, ImageEmbedder& images,
                             SchemaBasis* schemas) {
    // Both calls load through the same embedder, so the host drawing draws on the page's budget
    // before the parts do.
    const HostDrawing host = ReadHostDrawing(theme.folder, images);
    const ThemePreview preview = BuildThemePreview(theme, images, schemas);
    // host and preview are locals that outlive this temporary writer, which holds only references
    // to them.
    return ThemePageWriter(preview, host, images).Write();
}

}  // namespace veneerkit::tool
