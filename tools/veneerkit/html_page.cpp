/*
 * Wraps a finished body in one self-contained HTML page, with its style sheet and script inline
 * and a content security policy that admits just those two and images held in data URLs. The
 * policy names the style and script by their hashes, computed from the same constants that are
 * written into the page, so editing either constant needs no other change. FilterBox supplies the
 * input that the script looks up, and the script hides elements of class "row" whose text lacks
 * what is typed there.
 */
#include "html_page.h"

#include "html_text.h"
#include "sha256.h"

namespace veneerkit::tool {

namespace {

// The class names are shared with the code that builds the body, so a rename has to be made in
// both. The text goes into a style element as it is and must not contain that element's closing
// tag. The print rules at the end drop the navigation and the filter and let the long lists run to
// their full length, since paper cannot scroll.
constexpr std::string_view kStyle = R"css(
:root { color-scheme: light; --ink: #1d2330; --dim: #5b6475; --line: #d8dde6; --paper: #ffffff;
  --ground: #f3f5f8; --accent: #2f5fb3; --warn: #a4460a; --warn-ground: #fff3e8; }
* { box-sizing: border-box; }
body { margin: 0; font: 14px/1.45 system-ui, "Segoe UI", "DejaVu Sans", sans-serif; color: var(--ink);
  background: var(--ground); }
main { max-width: 1240px; margin: 0 auto; padding: 20px 20px 48px; }
h1 { font-size: 26px; margin: 0 0 2px; }
h2 { font-size: 19px; margin: 0 0 10px; }
h3 { font-size: 14px; margin: 0; padding: 7px 12px; background: #eef1f6; border-bottom: 1px solid var(--line);
  font-family: ui-monospace, "DejaVu Sans Mono", Consolas, monospace; }
code, .mono { font-family: ui-monospace, "DejaVu Sans Mono", Consolas, monospace; font-size: 12.5px; }
.dim { color: var(--dim); fill: var(--dim); }
header.theme { background: var(--paper); border: 1px solid var(--line); border-radius: 8px; padding: 16px 20px;
  display: grid; grid-template-columns: 1fr 1fr; gap: 6px 32px; }
header.theme .title { grid-column: 1 / -1; }
dl.skin-keys { display: grid; grid-template-columns: max-content 1fr; gap: 2px 14px; margin: 4px 0; }
dl.skin-keys dt { color: var(--dim); }
dl.skin-keys dd { margin: 0; }
.summary .count { font-weight: 600; }
.summary ol { margin: 4px 0 0; padding-left: 20px; max-height: 220px; overflow: auto; }
.clean { color: #216e39; font-weight: 600; }
nav.parts { margin: 14px 0; display: flex; flex-wrap: wrap; gap: 8px; align-items: center; }
nav.parts a { text-decoration: none; color: var(--accent); background: var(--paper); border: 1px solid var(--line);
  border-radius: 14px; padding: 2px 12px; }
input.filter { margin-left: auto; font: inherit; padding: 4px 10px; border: 1px solid var(--line);
  border-radius: 14px; width: 260px; }
section.block { background: var(--paper); border: 1px solid var(--line); border-radius: 8px; padding: 14px 18px;
  margin: 14px 0; }
ul.palette { list-style: none; margin: 0; padding: 0; display: grid;
  grid-template-columns: repeat(auto-fill, minmax(260px, 1fr)); gap: 6px 16px; }
ul.palette li { display: flex; gap: 8px; align-items: flex-start; }
ul.palette .uses { color: var(--dim); font-size: 12.5px; }
svg.swatch { flex: none; vertical-align: -3px; }
svg.swatch rect { stroke: rgba(0, 0, 0, 0.35); }
.part-head { display: flex; gap: 12px; align-items: baseline; flex-wrap: wrap; }
svg.layout { display: block; max-width: calc(100% - 16px); height: auto; background: #fafbfc;
  border: 1px solid var(--line); border-radius: 4px; }
svg.layout rect { stroke: #2f5fb3; stroke-width: 1.5; }
svg.layout text { fill: var(--ink); paint-order: stroke; stroke: #ffffffcc; stroke-width: 3px;
  font-family: system-ui, sans-serif; }
.cards { columns: 3 340px; column-gap: 12px; }
article.card { display: block; margin: 0 0 12px; }
article.card.wide { column-span: all; margin-top: 12px; }
article.card.inherited h3 { background: #f7f8fa; color: var(--dim); }
article.card.layout svg.layout { margin: 8px auto; }
article.card.wide tbody { display: grid; grid-template-columns: repeat(auto-fill, minmax(370px, 1fr)); }
article.card.wide tr { display: grid; grid-template-columns: 36% 1fr; border-top: 1px solid #edf0f4; }
article.card.wide td, article.card.wide th { border-top: none; width: auto; }
article.card.inherited h3 { background: #f7f8fa; color: var(--dim); }
article.card { border: 1px solid var(--line); border-radius: 6px; overflow: hidden; break-inside: avoid;
  background: var(--paper); }
table { border-collapse: collapse; width: 100%; }
td, th { text-align: left; vertical-align: top; padding: 4px 10px; border-top: 1px solid #edf0f4; }
tr:first-child td, tr:first-child th { border-top: none; }
th.key { font-weight: 500; width: 36%; word-break: break-word; }
td.value { word-break: break-word; }
td.value .shown { display: flex; flex-wrap: wrap; gap: 4px 8px; align-items: center; }
.where { color: var(--dim); font-size: 11.5px; margin-top: 1px; }
.tag { display: inline-block; border-radius: 3px; padding: 0 5px; font-size: 11.5px; background: #e8edf7;
  color: #2c4a84; }
.tag.common { background: #eaf4ea; color: #2f6a37; }
.tag.alone { background: #f3ecf8; color: #6a3c86; }
.tag.none { background: #f1f1f1; color: #777; }
figure.image { margin: 4px 0 0; display: flex; flex-wrap: wrap; gap: 4px 8px; align-items: center; }
figure.image figcaption { white-space: nowrap; font-size: 12px; }
figure.image img { image-rendering: pixelated; border: 1px solid var(--line);
  background: repeating-conic-gradient(#e6e6e6 0 25%, #fff 0 50%) 0 0 / 10px 10px; }
.missing { color: var(--warn); font-weight: 600; }
.finding { color: var(--warn); background: var(--warn-ground); border-left: 3px solid var(--warn);
  padding: 2px 8px; margin: 3px 0; font-size: 12.5px; }
table.compare th, table.compare td { border: 1px solid var(--line); }
table.compare th.key { width: 16%; }
table.compare thead th { background: #eef1f6; position: sticky; top: 0; }
table.compare td.lacks { background: repeating-linear-gradient(45deg, #fff6ef, #fff6ef 6px, #ffeede 6px, #ffeede 12px);
  color: var(--warn); }
table.compare tr.group th { background: #f7f8fb; font-family: ui-monospace, "DejaVu Sans Mono", monospace; }
@media print {
  body { background: #fff; }
  main { max-width: none; padding: 0; }
  nav.parts, input.filter { display: none; }
  .summary ol { max-height: none; overflow: visible; }
  section.block, header.theme { border-color: #bbb; break-inside: avoid-page; }
  .cards { columns: 2; }
  table.compare thead th { position: static; }
}
)css";

// Theme text reaches it only as text content, which it compares and never runs.
constexpr std::string_view kScript = R"js(
const box = document.querySelector("input.filter");
box.hidden = false;
box.addEventListener("input", () => {
  const wanted = box.value.trim().toLowerCase();
  for (const row of document.querySelectorAll(".row")) {
    row.hidden = wanted !== "" && !row.textContent.toLowerCase().includes(wanted);
  }
});
)js";

// Gives a policy source of the form 'sha256-...', where the single quotes are part of the syntax.
// A browser hashes the exact text between the tags, so the argument must be that text to the last
// byte, line breaks included.
std::string HashSource(std::string_view text) {
    const auto digest = Sha256(text);
    // Base64 takes the raw digest bytes, not their hexadecimal form: 32 bytes become 44 characters
    // with the padding.
    return "'sha256-" +
           Base64(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size())) +
           "'";
}

}  // namespace

// Title and body are inserted as they stand, so the caller must already have escaped any text in
// them. The body should hold the filter box, because the script uses the element without testing
// that it was found.
std::string HtmlPage(std::string_view title, std::string_view body) {
    // Everything not named is refused by default-src, so the page can load no outside font, script
    // or picture. Because styles and scripts are allowed by hash alone, style attributes and
    // inline event handlers in the body have no effect; looks must come from classes or from SVG
    // attributes. The last two directives are written out because default-src does not cover them.
    const std::string policy = "default-src 'none'; img-src data:; style-src " +
                               HashSource(kStyle) + "; script-src " + HashSource(kScript) +
                               "; base-uri 'none'; form-action 'none'";
    // The character set comes first because browsers look for it only near the start of a page,
    // within the first 1024 bytes.
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    // A policy in a meta element governs only what follows it, so it has to stand before the style
    // and the script. Its sources use single quotes, which lets it sit inside a double-quoted
    // attribute.
    page += "<meta http-equiv=\"Content-Security-Policy\" content=\"" + policy + "\">\n";
    page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    // Following a link from the page does not tell the target where the page was.
    page += "<meta name=\"referrer\" content=\"no-referrer\">\n";
    page += "<title>";
    page += title;
    page += "</title>\n<style>";
    // Nothing may be added between the tags and the constant, not even a line break: the hash
    // would no longer match and the browser would drop the styles. The same holds for the script
    // below.
    page += kStyle;
    page += "</style>\n</head>\n<body>\n<main>\n";
    page += body;
    // Placed after the body so that the filter box already exists when the script runs.
    page += "</main>\n<script>";
    page += kScript;
    page += "</script>\n</body>\n</html>\n";
    return page;
}

// Starts hidden and is shown by the script, so a reader without scripting does not see a box that
// does nothing.
std::string FilterBox() {
    return "<input class=\"filter\" type=\"search\" placeholder=\"Filter keys and values\" "
           "aria-label=\"Filter keys and values\" hidden>";
}

}  // namespace veneerkit::tool
