#include "pages/theme_card.h"

#include <array>
#include <optional>

#include "checks/skin_file_index.h"
#include "pages/host_drawing.h"
#include "pages/html_text.h"
#include "platform/platform.h"

namespace veneerkit::tool {

namespace {

std::string SkinText(const SkinFileIndex& common, std::u16string_view key) {
    const std::optional<WrittenEntry> entry = common.Entry(u"skin", key);
    if (!entry || entry->value.empty()) return "<span class=\"dim\">not given</span>";
    return HtmlEscaped(entry->value);
}

std::string Counts(const LintReport& lint) {
    std::array<std::size_t, 3> counts{};  // by Severity
    for (const LintFinding& finding : lint.findings)
        ++counts[static_cast<std::size_t>(finding.severity)];
    if (lint.findings.empty()) return "<span class=\"clean\">no findings</span>";
    std::string html;
    for (const Severity severity : {Severity::error, Severity::warning, Severity::note}) {
        const std::size_t count = counts[static_cast<std::size_t>(severity)];
        if (count == 0) continue;
        const std::string name = SeverityName(severity);
        html += "<span class=\"severity " + name + "\">" + std::to_string(count) + " " + name +
                (count == 1 ? "" : "s") + "</span> ";
    }
    return html;
}

}  // namespace

std::string ThemeCard(const ThemeFolder& theme, const LintReport& lint, ImageEmbedder& images) {
    const SkinFileIndex common(std::filesystem::path(
        platform::NativePath(JoinPath({theme.folder, u"common", u"skin.ini"}))));
    const std::optional<std::u16string> listed = ListedName(theme);
    const std::u16string& name = listed ? *listed : theme.name;
    std::string html = "<article class=\"theme-card\">" +
                       HostSvg(ReadHostDrawing(theme.folder, images),
                               u"Theme " + name + u": main and editor loaded", false);
    html += "<div class=\"theme-card-text\"><h2>" + HtmlEscaped(name) +
            " <span class=\"dim mono\">" + HtmlEscaped(theme.name) + "</span></h2>";
    if (!listed) html += "<div class=\"missing\">not listed: no Description</div>";
    html += "<dl class=\"skin-keys\"><dt>Author</dt><dd>" + SkinText(common, u"author") +
            "</dd><dt>Version</dt><dd>" + SkinText(common, u"version") + "</dd><dt>Notes</dt><dd>" +
            SkinText(common, u"notes") + "</dd><dt>Lint</dt><dd>" + Counts(lint) + "</dd>";
    // Lint gives no contrast figure yet; the card keeps its place.
    html +=
        "<dt>Worst contrast</dt><dd class=\"contrast\"><span class=\"dim\">not measured by "
        "lint</span></dd></dl></div></article>\n";
    return html;
}

}  // namespace veneerkit::tool
