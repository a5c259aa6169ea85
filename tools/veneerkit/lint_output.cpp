/*
 * Turns lint findings into text lines or a JSON array, converting file names from UTF-16 to UTF-8.
 */
#include "lint_output.h"

#include "platform/utf8_text.h"

namespace veneerkit::tool {

std::string LintFindingLine(const LintFinding& finding) {
    const std::string line = finding.line == 0 ? "" : ":" + std::to_string(finding.line);
    return platform::EncodeUtf8(finding.file) + line + ": " + finding.message + " [" +
           finding.kind + "]";
}

// Keeps the given order, and a whole-file finding keeps its line as 0.
Json LintFindingsJson(const std::vector<LintFinding>& findings) {
    Json list = Json::array();
    for (const LintFinding& finding : findings)
        list.push_back({{"file", platform::EncodeUtf8(finding.file)},
                        {"line", finding.line},
                        {"kind", finding.kind},
                        {"message", finding.message}});
    return list;
}

}  // namespace veneerkit::tool
