/*
 * Builds one HTML page that sets several themes side by side: a card for each, then a table with a
 * row for each key and a column for each theme. A first pass over the themes collects schemas, key
 * values, display names and lint reports, all indexed by the theme's position in the list. The
 * rows are then rendered from a sorted map, and each cell yields a comparison string next to its
 * HTML. Those strings decide which rows and groups are marked the same and how many keys are
 * counted as differing.
 */
#include <map>
#include <optional>
#include <tuple>

#include "checks/kind_check.h"
#include "checks/skin_file_index.h"
#include "checks/theme_lint.h"
#include "color/color_text.h"
#include "pages/html_page.h"
#include "pages/html_text.h"
#include "pages/preview_html.h"
#include "pages/preview_page.h"
#include "pages/theme_card.h"
#include "platform/platform.h"
#include "skin/normalize_name.h"
#include "theme_files/module_view.h"
#include "theme_files/rgb_colour.h"

namespace veneerkit::tool {

namespace {

constexpr std::u16string_view kCommonFolder = u"common";

struct SetValue {
    std::u16string value;
    std::u16string folder;  // the theme's own spelling of the part's folder
};

// A part, section and key, lower-cased; common sorts first.
using RowKey = std::tuple<bool, std::u16string, std::u16string, std::u16string>;

// Holds one key across all themes. A theme that lacks the key has no entry in values, which is how
// a missing key is told from one set to an empty text.
struct Row {
    std::u16string label;                    // the key as the first theme to set it writes it
    std::u16string group;                    // "folder [Section]"
    std::map<std::size_t, SetValue> values;  // by theme column
    std::u16string section;                  // lower-cased, as the library holds it
    std::u16string key;
};

// Good for one Write call, since the per-column vectors are appended to and not cleared. The
// themes and the embedder are held by reference and must outlive the builder; the schemas may be
// null.
class ComparisonBuilder {
public:
    ComparisonBuilder(const std::vector<ThemeFolder>& themes, ImageEmbedder& images,
                      SchemaBasis* schemas)
        : themes_(themes), images_(images), schemas_(schemas) {}

    std::string Write() {
        for (std::size_t column = 0; column < themes_.size(); ++column) {
            // Pushed for every theme, as null when there are no schemas, so that the index stays
            // equal to the column. It has to precede the LintTheme call below, which reads it.
            schemaOf_.push_back(schemas_ != nullptr ? schemas_->For(themes_[column]) : nullptr);
            AddPart(column, kCommonFolder, u"");
            for (const std::u16string& module : ModuleFolders(themes_[column]))
                AddPart(column, module, module);
            const std::optional<std::u16string> listed = ListedName(themes_[column]);
            names_.push_back(HtmlEscaped(listed ? *listed : themes_[column].name));
            // emplace_back returns the new report, which LintTheme fills in place; the reference
            // is not kept, so later growth of the vector does no harm.
            LintTheme(themes_[column], lints_.emplace_back(), schemaOf_[column]);
        }
        std::string gallery = "<section class=\"gallery\">";
        for (std::size_t column = 0; column < themes_.size(); ++column)
            gallery += ThemeCard(themes_[column], lints_[column], schemaOf_[column], images_);
        gallery += "</section>\n";
        std::string table;
        std::size_t differing = 0;
        // The loop header has no increment because the inner loop advances the same iterator; each
        // outer round consumes one run of rows that share a group heading.
        for (auto row = rows_.begin(); row != rows_.end();) {
            const std::u16string& group = row->second.group;
            std::string rows;
            bool allSame = true;
            // The group reference points into the run's first row and stays valid as the iterator
            // moves on, because map nodes do not move and nothing is inserted here.
            for (; row != rows_.end() && row->second.group == group; ++row) {
                const bool same = RowHtml(row->second, rows);
                allSame = allSame && same;
                if (!same) ++differing;
            }
            // The group is marked the same only if every row in it is. Its heading cell fills the
            // key column, so the empty cell beside it spans one column per theme.
            table += std::string("<tbody class=\"group") + (allSame ? " same" : "") +
                     "\"><tr class=\"group-head\"><th class=\"key group-name\">" +
                     HtmlEscaped(group) + "</th><td colspan=\"" + std::to_string(themes_.size()) +
                     "\"></td></tr>\n" + rows + "</tbody>\n";
        }
        std::string body = "<h1 class=\"gallery\">Themes as the viewer draws them</h1>" + gallery;
        body +=
            "<header class=\"theme\"><div class=\"title\"><h2>Themes side by side, key by "
            "key</h2><div "
            "class=\"dim\">" +
            std::to_string(themes_.size()) + " theme folder(s), " + std::to_string(rows_.size()) +
            " key(s) set by at least one, " + std::to_string(differing) +
            " of them not the same in all; a hatched cell marks a key the theme "
            "lacks</div>" +
            (schemas_ != nullptr
                 ? "<div class=\"dim\">lint: " + HtmlEscaped(schemas_->Describe()) + "</div>"
                 : "") +
            "</div></header>";
        body +=
            "<nav class=\"parts\"><label class=\"only-differences\"><input "
            "type=\"checkbox\" id=\"only-differences\"> only the " +
            std::to_string(differing) + " keys that differ</label>" + FilterBox() + "</nav>";
        body +=
            "<section class=\"block compare\"><div class=\"scroller\" tabindex=\"0\"><table "
            "class=\"compare\"><thead><tr><th class=\"key\" scope=\"col\">key</th>";
        for (std::size_t column = 0; column < themes_.size(); ++column) body += HeaderCell(column);
        body += "</tr></thead>\n" + table + "</table></div></section>";
        // Comes after the cards and the table, because both pass their images through the embedder
        // while they are being built.
        body += ImageStoreHtml(images_);
        return HtmlPage("Themes side by side", body);
    }

private:
    // Adds the keys of one skin.ini to the rows. An empty module name selects the common skin, any
    // other the module's; folder is the name on disk and is used for the path and the heading.
    void AddPart(std::size_t column, std::u16string_view folder, std::u16string_view moduleName) {
        const ThemeFolder& theme = themes_[column];
        ModuleView view(theme.folder, moduleName);
        // The table supplies the values, while this index of the same file supplies the spelling
        // of sections and keys as written there.
        const SkinFileIndex index(std::filesystem::path(
            platform::NativePath(JoinPath({theme.folder, folder, u"skin.ini"}))));
        const SkinTable& table =
            moduleName.empty() ? view.context().commonSkin : view.context().moduleSkin;
        for (const SkinTable::Section& keys : table.sections()) {
            const std::u16string section(keys.name);
            for (const SkinTable::Key& keyName : keys) {
                const std::u16string key(keyName.name());
                // The leading flag is false for the common part, and false sorts before true.
                // Normalizing the folder lets themes that spell it differently share one row.
                Row& row = rows_[RowKey{!moduleName.empty(), NormalizeName(folder), section, key}];
                // An empty label means the row was just created by the lookup above. Later themes
                // leave label and group alone and add only their value, so the leftmost theme that
                // sets a key decides its spelling.
                if (row.label.empty()) {
                    const std::optional<WrittenEntry> written = index.Entry(section, key);
                    const std::u16string group = std::u16string(folder) + u" [" +
                                                 (written ? written->section : section) + u"]";
                    row.group = group;
                    // Without a written entry the label falls back to the library's lower-cased
                    // key, as the heading does for the section.
                    row.label = written ? written->key : key;
                    row.section = section;
                    row.key = key;
                }
                row.values[column] = {std::u16string(keyName.value()), std::u16string(folder)};
            }
        }
    }

    std::string HeaderCell(std::size_t column) {
        const ThemeFolder& theme = themes_[column];
        const LintReport& lint = lints_[column];
        std::string html = "<th class=\"theme\" scope=\"col\"><span class=\"theme-name\">" +
                           names_[column] + "</span><span class=\"dim mono\">" +
                           HtmlEscaped(theme.name) + "</span>";
        html += lint.findings.empty()
                    ? "<span class=\"clean\">no lint findings</span>"
                    : "<span class=\"missing\">" + std::to_string(lint.findings.size()) +
                          " lint finding(s)</span>";
        return html + "</th>";
    }

    // Appends the row; whether every theme sets the key to what shows as the same.
    bool RowHtml(const Row& row, std::string& html) {
        // The cells are gathered separately because the row's opening tag carries the "same"
        // class, which is known only after the last column has been compared.
        std::string cells;
        std::optional<std::string> first;
        bool same = true;
        for (std::size_t column = 0; column < themes_.size(); ++column) {
            const std::optional<std::string> shown = Cell(row, column, cells);
            // One missing value is enough to make the row differ: with "text a", "text a" and
            // nothing, the result is false. Otherwise each value is compared with the first one
            // found.
            if (!shown || (first && *shown != *first)) same = false;
            if (!first) first = shown;
        }
        html += std::string("<tr class=\"row") + (same ? " same" : "") + "\">" +
                KeyCell(row.label) + cells + "</tr>\n";
        return same;
    }

    // Appends the cell; what it shows, as compared between themes: the colour, the image's bytes,
    // or else the value's text. Nothing when the theme lacks the key.
    std::optional<std::string> Cell(const Row& row, std::size_t column, std::string& html) {
        const std::string theme = " data-theme=\"" + names_[column] + "\"";
        const auto found = row.values.find(column);
        if (found == row.values.end()) {
            html += "<td class=\"lacks\"" + theme + ">not set</td>";
            return std::nullopt;
        }
        const SetValue& set = found->second;
        // The leading word keeps kinds apart, so the text "3" gives "text 3" and cannot match the
        // image with index 3. This text form stands unless a colour or an embedded image replaces
        // it below.
        std::string shown = "text " + HtmlEscaped(set.value);
        html += "<td class=\"value\"" + theme + "><div class=\"shown\"><code>" +
                HtmlEscaped(set.value) + "</code>";
        // Stays null when the theme has no schema; the two value checks below are then handed the
        // null along with the value itself.
        const SchemaKey* declared =
            schemaOf_[column] != nullptr
                ? schemaOf_[column]->KeyFor(set.folder, row.section, row.key)
                : nullptr;
        const bool colour = !set.value.empty() && IsColourValue(declared, set.value);
        if (colour) {
            // Comparing the parsed colour and not its text lets two spellings of one colour count
            // as the same.
            const std::uint32_t rgb = RgbOf(TextToColor(set.value));
            html += SwatchHtml(rgb, set.value);
            shown = "colour " + HexRgb(rgb);
        }
        html += "</div>";
        if (!colour && !set.value.empty() && IsFileValue(declared, set.value)) {
            // Uses the theme's own spelling of the folder, kept in SetValue for this, because the
            // normalized one in the row key need not match the name on disk.
            const ThemeImage image = images_.Load(themes_[column].folder, set.folder, set.value);
            html += ImageHtml(image);
            // An image that was not embedded keeps the text form, so two themes naming the same
            // unavailable file still compare as equal.
            if (image.outcome == ImageOutcome::embedded)
                shown = "image " + std::to_string(image.index);
        }
        html += "</td>";
        return shown;
    }

    const std::vector<ThemeFolder>& themes_;
    ImageEmbedder& images_;
    SchemaBasis* schemas_;
    std::vector<const ThemeSchema*> schemaOf_;  // by column
    std::map<RowKey, Row> rows_;
    // Already escaped when stored, so HeaderCell and the data-theme attribute insert these names
    // directly; escaping them again would garble names that contain an ampersand.
    std::vector<std::string> names_;  // by column, escaped
    std::vector<LintReport> lints_;   // by column
};

}  // namespace

std::string ThemeComparisonPage(const std::vector<ThemeFolder>& themes, ImageEmbedder& images,
                                SchemaBasis* schemas) {
    return ComparisonBuilder(themes, images, schemas).Write();
}

}  // namespace veneerkit::tool
