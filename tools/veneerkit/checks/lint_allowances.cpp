/*
 * Turns allowance comments into sets of rule names by line, then drops the findings those sets
 * cover. ReadAllowances works on one parsed file; its result has to be stored under the same path
 * the findings carry in file, since RemoveAllowed looks it up by that path.
 */
#include "checks/lint_allowances.h"

#include <algorithm>
#include <string_view>

#include "platform/utf8_text.h"

namespace veneerkit::tool {

namespace {

constexpr std::string_view kMarker = "veneerkit-lint:";

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',';
}

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && IsSeparator(text[at])) ++at;
        std::size_t end = at;
        while (end < text.size() && !IsSeparator(text[end])) ++end;
        if (end > at) words.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return words;
}

}  // namespace

LintAllowances ReadAllowances(const ProfileDocument& document) {
    LintAllowances allowances;
    for (const ProfileDocument::Comment& comment : document.Comments()) {
        const std::string text = platform::EncodeUtf8(comment.text);
        // The marker has to open the comment's text; further in, it counts for nothing.
        if (text.compare(0, kMarker.size(), kMarker) != 0) continue;
        const std::vector<std::string> words = Words(std::string_view(text).substr(kMarker.size()));
        // An allowance needs the word allow and at least one rule: " allow bad-colour,
        // low-contrast" splits into three words, of which the last two are kept.
        if (words.size() < 2 || words.front() != "allow") continue;
        allowances[comment.line + 1].insert(words.begin() + 1, words.end());
    }
    return allowances;
}

std::size_t RemoveAllowed(std::vector<LintFinding>& findings, std::size_t first,
                          const std::map<std::u16string, LintAllowances>& byFile) {
    // The stable partition leaves the remaining findings in their order; those before first are
    // not looked at.
    const auto kept = std::stable_partition(findings.begin() + static_cast<std::ptrdiff_t>(first),
                                            findings.end(), [&](const LintFinding& finding) {
                                                const auto file = byFile.find(finding.file);
                                                if (file == byFile.end()) return true;
                                                const auto line = file->second.find(finding.line);
                                                return line == file->second.end() ||
                                                       line->second.count(finding.kind) == 0;
                                            });
    const auto removed = static_cast<std::size_t>(findings.end() - kept);
    findings.erase(kept, findings.end());
    return removed;
}

}  // namespace veneerkit::tool
