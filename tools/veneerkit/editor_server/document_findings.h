// What lint finds in an open document, from the editor's text, and the findings as the editor's
// diagnostics and quick fixes.
#pragma once

#include <string>
#include <vector>

#include "checks/lint_rules.h"
#include "editor_server/json_rpc.h"
#include "editor_server/open_documents.h"

namespace veneerkit::tool {

// Nothing for a file that is no theme's skin file.
std::vector<LintFinding> FindingsOf(OpenDocuments& documents, const OpenDocument& document);

// The params of a textDocument/publishDiagnostics.
Json DiagnosticsOf(const OpenDocument& document, const std::vector<LintFinding>& findings);
Json DiagnosticOf(const LintFinding& finding, const DocumentText& text);

// The quick fixes of the findings on the range's lines, as code actions that edit the document.
Json CodeActionsOf(const OpenDocument& document, const std::vector<LintFinding>& findings,
                   TextPosition begin, TextPosition end);

Json RangeJson(TextPosition begin, TextPosition end);

}  // namespace veneerkit::tool
