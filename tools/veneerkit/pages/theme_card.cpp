/*
 * Builds one HTML article for a theme: a drawing of the host window, then a list with the [Skin]
 * texts, the lint counts and the least contrasting colour pair. ThemeCard reads the common
 * skin.ini itself but takes the lint report and the schema from its caller, so it runs no lint.
 * The helpers return finished markup with the theme's text escaped inside, and ThemeCard joins
 * their results without escaping them again.
 */
#include "pages/theme_card.h"

#include <array>
#include <optional>

#include "checks/contrast.h"
#include "checks/skin_file_index.h"
#include "pages/host_drawing.h"
#include "pages/html_text.h"
#include "platform/platform.h"

namespace veneerkit::tool {

namespace {

// An absent key and a key written with an empty value read the same on the card.
std::string SkinText(const SkinFileIndex& common, std::u16string_view key) {
    const std::optional<WrittenEntry> entry = common.Entry(u"skin", key);
    if (!entry || entry->value.empty()) return "<span class=\"dim\">not given</span>";
    return HtmlEscaped(entry->value);
}

std::string Counts(const LintReport& lint) {
    // Indexed by the enumerator's number, so Severity has to stay within 0 to 2; a larger value
    // would write past the array.
    std::array<std::size_t, 3> counts{};  // by Severity
    for (const LintFinding& finding : lint.findings)
        ++counts[static_cast<std::size_t>(finding.severity)];
    if (lint.findings.empty()) return "<span class=\"clean\">no findings</span>";
    std::string html;
    // The order is fixed, whatever order the findings come in, and zero counts are left out: one
    // error and three notes give "1 error 3 notes".
    for (const Severity severity : {Severity::error, Severity::warning, Severity::note}) {
        const std::size_t count = counts[static_cast<std::size_t>(severity)];
        if (count == 0) continue;
        const std::string name = SeverityName(severity);
        html += "<span class=\"severity " + name + "\">" + std::to_string(count) + " " + name +
                (count == 1 ? "" : "s") + "</span> ";
    }
    return html;
}

// The pair of the theme's colours that stands out least for its use, as lint measures it.
std::string WorstContrastHtml(const ThemeFolder& theme, const ThemeSchema* schema) {
    const std::optional<ContrastReading> worst =
        schema != nullptr ? WorstContrast(theme, *schema) : std::nullopt;
    if (!worst) return "<span class=\"dim\">no colour pair the schema names</span>";
    // The limit depends on what the pair is used for, so one ratio can pass for one pair and fail
    // for another. A ratio exactly at the limit passes.
    const bool passes = worst->ratio >= LeastContrast(worst->pair->use);
    return std::string(passes ? "<span class=\"clean\">" : "<span class=\"severity warning\">") +
           RatioText(worst->ratio) + "</span> " + HtmlEscaped(worst->pair->name) +
           " <span class=\"dim\">(" + HtmlEscaped(worst->foregroundName) + " on " +
           HtmlEscaped(worst->backgroundName) + ")</span>";
}

}  // namespace

std::string ThemeCard(const ThemeFolder& theme, const LintReport& lint, const ThemeSchema* schema,
                      ImageEmbedder& images) {
    const SkinFileIndex common(std::filesystem::path(
        platform::NativePath(JoinPath({theme.folder, u"common", u"skin.ini"}))));
    const std::optional<std::u16string> listed = ListedName(theme);
    // Both choices are const strings that live until the function returns, so the reference makes
    // no copy and stays valid.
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
    html += "<dt>Worst contrast</dt><dd class=\"contrast\">" + WorstContrastHtml(theme, schema) +
            "</dd></dl></div></article>\n";
    return html;
}

}  // namespace veneerkit::tool
