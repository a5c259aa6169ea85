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

struct Row {
    std::u16string label;  // "folder [Section] Key" as the first theme to set it writes it
    std::u16string group;  // "folder [Section]"
    std::map<std::size_t, SetValue> values;  // by theme column
    std::u16string section;                  // lower-cased, as the library holds it
    std::u16string key;
};

class ComparisonBuilder {
public:
    ComparisonBuilder(const std::vector<ThemeFolder>& themes, ImageEmbedder& images,
                      const ThemeSchema* schema)
        : themes_(themes), images_(images), schema_(schema) {}

    std::string Write() {
        for (std::size_t column = 0; column < themes_.size(); ++column) {
            AddPart(column, kCommonFolder, u"");
            for (const std::u16string& module : ModuleFolders(themes_[column]))
                AddPart(column, module, module);
        }
        std::string body =
            "<header class=\"theme\"><div class=\"title\"><h1>Themes side by side</h1><div "
            "class=\"dim\">" +
            std::to_string(themes_.size()) + " theme folder(s), " + std::to_string(rows_.size()) +
            " key(s) set by at least one; a hatched cell marks a key the theme "
            "lacks</div></div></header>";
        body += "<nav class=\"parts\">" + FilterBox() + "</nav>";
        body += "<section class=\"block\"><table class=\"compare\"><thead><tr><th>key</th>";
        for (const ThemeFolder& theme : themes_) body += HeaderCell(theme);
        body += "</tr></thead><tbody>\n";
        std::u16string group;
        for (const auto& [key, row] : rows_) {
            if (row.group != group) {
                group = row.group;
                body += "<tr class=\"group\"><th colspan=\"" + std::to_string(themes_.size() + 1) +
                        "\">" + HtmlEscaped(group) + "</th></tr>\n";
            }
            body += "<tr class=\"row\"><th class=\"key\">" + HtmlEscaped(row.label) + "</th>";
            for (std::size_t column = 0; column < themes_.size(); ++column)
                body += Cell(row, column);
            body += "</tr>\n";
        }
        body += "</tbody></table></section>";
        return HtmlPage("Themes side by side", body);
    }

private:
    void AddPart(std::size_t column, std::u16string_view folder, std::u16string_view moduleName) {
        const ThemeFolder& theme = themes_[column];
        ModuleView view(theme.folder, moduleName);
        const SkinFileIndex index(std::filesystem::path(
            platform::NativePath(JoinPath({theme.folder, folder, u"skin.ini"}))));
        const SkinTable& table =
            moduleName.empty() ? view.context().commonSkin : view.context().moduleSkin;
        for (const SkinTable::Section& keys : table.sections()) {
            const std::u16string section(keys.name);
            for (const auto& [keyName, value] : keys) {
                const std::u16string key(keyName);
                Row& row = rows_[RowKey{!moduleName.empty(), NormalizeName(folder), section, key}];
                if (row.label.empty()) {
                    const std::optional<WrittenEntry> written = index.Entry(section, key);
                    const std::u16string group = std::u16string(folder) + u" [" +
                                                 (written ? written->section : section) + u"]";
                    row.group = group;
                    row.label = written ? written->key : key;
                    row.section = section;
                    row.key = key;
                }
                row.values[column] = {std::u16string(value), std::u16string(folder)};
            }
        }
    }

    std::string HeaderCell(const ThemeFolder& theme) {
        const std::optional<std::u16string> listed = ListedName(theme);
        LintReport lint;
        LintTheme(theme, lint, schema_);
        std::string html = "<th>" + HtmlEscaped(listed ? *listed : theme.name) +
                           "<br><span class=\"dim mono\">" + HtmlEscaped(theme.name) +
                           "</span><br>";
        html += lint.findings.empty()
                    ? "<span class=\"clean\">no lint findings</span>"
                    : "<span class=\"missing\">" + std::to_string(lint.findings.size()) +
                          " lint finding(s)</span>";
        return html + "</th>";
    }

    std::string Cell(const Row& row, std::size_t column) {
        const auto found = row.values.find(column);
        if (found == row.values.end()) return "<td class=\"lacks\">not set</td>";
        const SetValue& set = found->second;
        std::string html =
            "<td class=\"value\"><div class=\"shown\"><code>" + HtmlEscaped(set.value) + "</code>";
        const SchemaKey* declared =
            schema_ != nullptr ? schema_->KeyFor(set.folder, row.section, row.key) : nullptr;
        const bool colour = !set.value.empty() && IsColourValue(declared, set.value);
        if (colour) html += SwatchHtml(RgbOf(TextToColor(set.value)), set.value);
        html += "</div>";
        if (!colour && !set.value.empty() && IsFileValue(declared, set.value))
            html += ImageHtml(images_.Load(themes_[column].folder, set.folder, set.value));
        return html + "</td>";
    }

    const std::vector<ThemeFolder>& themes_;
    ImageEmbedder& images_;
    const ThemeSchema* schema_;
    std::map<RowKey, Row> rows_;
};

}  // namespace

std::string ThemeComparisonPage(const std::vector<ThemeFolder>& themes, ImageEmbedder& images,
                                const ThemeSchema* schema) {
    return ComparisonBuilder(themes, images, schema).Write();
}

}  // namespace veneerkit::tool
