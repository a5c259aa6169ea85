#include "editor_server/document_findings.h"

#include <algorithm>
#include <utility>

#include "checks/theme_lint.h"
#include "platform/utf8_text.h"

namespace veneerkit::tool {

namespace {

int SeverityNumber(Severity severity) {
    switch (severity) {
        case Severity::error:
            return 1;
        case Severity::warning:
            return 2;
        case Severity::note:
            break;
    }
    return 3;
}

std::size_t FromOne(std::size_t place) {
    return place > 0 ? place - 1 : 0;
}

Json PositionJson(TextPosition position) {
    return Json{{"line", position.line}, {"character", position.character}};
}

// The finding's span; its whole line when its end is not known, the file's start for one on the
// whole file.
std::pair<TextPosition, TextPosition> SpanOf(const LintFinding& finding, const DocumentText& text) {
    if (finding.line == 0) return {{0, 0}, {0, 0}};
    const std::size_t line = finding.line - 1;
    // Lint counts after a byte order mark, which the editor's first line may hold as U+FEFF.
    const std::size_t mark = line == 0 && text.Line(0).substr(0, 1) == u"\uFEFF" ? 1 : 0;
    const std::size_t begin = finding.column - 1 + mark;
    const std::size_t end =
        finding.endColumn > finding.column ? finding.endColumn - 1 + mark : text.Line(line).size();
    return {{line, begin}, {line, std::max(begin, end)}};
}

// By lines: an editor asks at the cursor, which need not stand inside the finding's span.
bool OnLines(const std::pair<TextPosition, TextPosition>& span, TextPosition begin,
             TextPosition end) {
    return span.second.line >= begin.line && span.first.line <= end.line;
}

}  // namespace

std::vector<LintFinding> FindingsOf(OpenDocuments& documents, const OpenDocument& document) {
    if (!document.place) return {};
    const SkinFilePlace& place = *document.place;
    if (document.tooLarge)
        return {MakeFinding(LintFileName(place.theme, place.subFolder), 0, 0, "unreadable-file",
                            "cannot be read: larger than 4 MB")};
    std::string problem;
    const ThemeSchema* schema = documents.SchemaOf(place, problem);
    return LintThemeFile(place.theme, place.subFolder, documents.EditedFiles(place.theme), schema);
}

Json RangeJson(TextPosition begin, TextPosition end) {
    return Json{{"start", PositionJson(begin)}, {"end", PositionJson(end)}};
}

Json DiagnosticOf(const LintFinding& finding, const DocumentText& text) {
    const auto [begin, end] = SpanOf(finding, text);
    std::string message = finding.message;
    if (!finding.hint.empty()) message += " (" + finding.hint + ")";
    return Json{{"range", RangeJson(begin, end)},
                {"severity", SeverityNumber(finding.severity)},
                {"code", finding.kind},
                {"source", "veneerkit"},
                {"message", message}};
}

Json DiagnosticsOf(const OpenDocument& document, const std::vector<LintFinding>& findings) {
    Json diagnostics = Json::array();
    for (const LintFinding& finding : findings)
        diagnostics.push_back(DiagnosticOf(finding, document.text));
    return Json{{"uri", document.uri}, {"diagnostics", std::move(diagnostics)}};
}

Json CodeActionsOf(const OpenDocument& document, const std::vector<LintFinding>& findings,
                   TextPosition begin, TextPosition end) {
    Json actions = Json::array();
    for (const LintFinding& finding : findings) {
        if (finding.fixes.empty() || !OnLines(SpanOf(finding, document.text), begin, end)) continue;
        for (const LintFix& fix : finding.fixes) {
            Json edits = Json::array();
            for (const TextEdit& edit : fix.edits) {
                // Lines and columns count from 1 in a fix, from 0 in the protocol.
                const TextPosition from{FromOne(edit.line), FromOne(edit.column)};
                const TextPosition to{FromOne(edit.endLine), FromOne(edit.endColumn)};
                edits.push_back(Json{{"range", RangeJson(from, to)},
                                     {"newText", platform::EncodeUtf8(edit.text)}});
            }
            if (fix.reencoding) {
                // An editor saves a text that starts with U+FEFF in UTF-8 with that byte order
                // mark; another encoding is the editor's to choose, which no edit of the text is.
                if (fix.reencoding->from != FileEncoding::utf8 ||
                    fix.reencoding->to != FileEncoding::utf8)
                    continue;
                edits.push_back(
                    Json{{"range", RangeJson({0, 0}, {0, 0})}, {"newText", "\xEF\xBB\xBF"}});
            }
            actions.push_back(
                Json{{"title", fix.description},
                     {"kind", "quickfix"},
                     {"diagnostics", Json::array({DiagnosticOf(finding, document.text)})},
                     {"edit", {{"changes", {{document.uri, std::move(edits)}}}}}});
        }
    }
    return actions;
}

}  // namespace veneerkit::tool
