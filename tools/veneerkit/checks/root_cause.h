// One finding per mistake: a structural mistake (an unclosed header, a section spelt a typo away
// from one the host reads, a file the library cannot decode) makes the host miss keys the theme
// does set, and the findings that follow from it are left out, counted in its hint instead.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/lint_rules.h"
#include "checks/skin_file.h"
#include "checks/theme_schema.h"
#include "ini/profile_document.h"

namespace veneerkit::tool {

// The finding a structural mistake is reported by.
struct FindingPlace {
    std::u16string file;  // as in findings
    std::size_t line = 0;
    std::string rule;
};

// A finding that the fix of the structural one at cause would settle.
struct CausedFinding {
    LintFinding finding;
    FindingPlace cause;
};

// A "[" line without its "]": the name it means, and the lines it takes into the section above.
struct UnclosedHeader {
    std::size_t line = 0;
    std::size_t column = 0;    // of its "["
    std::u16string_view text;  // as the section read delivers it
    std::u16string name;       // blanks trimmed
    std::size_t section = 0;   // the index of the section its lines stay in
    std::size_t endLine = 0;   // the next header's, or past the file's last line
};

std::vector<UnclosedHeader> FindUnclosedHeaders(const ProfileDocument& document);

// The keys a skin file sets that the host misses for a structural mistake, by the section meant
// and the key (both folded), each with the mistake's finding.
class HiddenKeys {
public:
    // subFolder's file, named file in findings; its sections are known by the schema.
    HiddenKeys(const ThemeSchema& schema, std::u16string_view subFolder, std::u16string file,
               const SkinFile& read);
    const FindingPlace* Find(std::u16string_view section, std::u16string_view key) const;

private:
    void Add(std::u16string_view section, std::u16string_view key, std::size_t line,
             std::string_view rule);

    std::u16string file_;
    std::map<std::pair<std::u16string, std::u16string>, FindingPlace> hidden_;
};

// A skin file's decoded text by lines, which end as the parse ends them: CR, LF and CR LF.
class TextLines {
public:
    explicit TextLines(std::u16string text);
    // From 1; empty past the last.
    std::u16string_view Line(std::size_t line) const;

private:
    std::u16string text_;
    std::vector<std::size_t> starts_;  // with the text's end after the last
};

// The fixes of an unclosed header (close it) and of a section spelt a typo away from a known name
// (rename it); nothing when the line is not as the finding says.
std::optional<LintFix> CloseHeaderFix(const TextLines& text, const UnclosedHeader& header);
std::optional<LintFix> RenameSectionFix(const TextLines& text, std::size_t line, std::size_t column,
                                        std::u16string_view name, std::u16string_view meant);

// Leaves out of findings what the unclosed headers of their file cause in its lines (keys checked
// in the section above), and adds each caused finding unless its cause is not among findings.
// Each cause then says in its hint how many findings its fix settles, and is as severe as the
// worst of them.
void SettleCausedFindings(std::vector<LintFinding>& findings,
                          const std::vector<UnclosedHeader>& unclosed,
                          std::vector<CausedFinding> caused);

}  // namespace veneerkit::tool
