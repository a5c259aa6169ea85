// The rules lint checks, each with its severity and a one-line fix hint; the writers list them
// (SARIF names every rule a run can report) and docs/tool.md describes each.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veneerkit::tool {

// In rising order, so that a threshold compares.
enum class Severity { note, warning, error };

const char* SeverityName(Severity severity);
// From "note", "warning" or "error".
std::optional<Severity> SeverityNamed(std::string_view name);

struct LintRule {
    std::string_view name;
    Severity severity;
    std::string_view summary;  // what the rule finds, in one sentence
    std::string_view hint;     // what to do about it, unless a finding says better
};

// Every rule, in the order the documentation gives them.
const std::vector<LintRule>& LintRules();
// Nothing for a name no rule bears.
const LintRule* FindLintRule(std::string_view name);

// A replacement of one span of a skin file's decoded text. Lines and columns count from 1, in
// UTF-16 units, the end exclusive; an empty span inserts.
struct TextEdit {
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t endLine = 0;
    std::size_t endColumn = 0;
    std::u16string text;
};

// The encodings a fix can save a whole skin file in, each with its byte order mark.
enum class FileEncoding { utf8, utf16LittleEndian, utf16BigEndian };

// A whole file's bytes, read as one encoding without a byte order mark, saved in another (or the
// same) with its mark: where the library misreads a file whose encoding lint could tell.
struct Reencoding {
    FileEncoding from = FileEncoding::utf8;
    FileEncoding to = FileEncoding::utf8;
};

// A change that mends one finding and nothing beyond it, in the finding's file: edits of its text,
// or a new encoding of the whole file (which no edit then goes with).
struct LintFix {
    std::string description;  // what the change does, for a person choosing it
    std::vector<TextEdit> edits;
    std::optional<Reencoding> reencoding = std::nullopt;
};

struct LintFinding {
    std::u16string file;     // relative to the skins folder
    std::size_t line = 0;    // 0 when the finding concerns the whole file
    std::size_t column = 0;  // from 1, in UTF-16 units of the decoded line; 0 with line 0
    std::string kind;        // the rule's name
    std::string message;
    Severity severity = Severity::warning;
    std::string hint;           // one line
    std::size_t endColumn = 0;  // past the span the finding covers on its line; 0 when unknown
    std::vector<LintFix> fixes;
};

// A finding of the named rule, with the rule's severity, and its hint unless one is given.
LintFinding MakeFinding(std::u16string file, std::size_t line, std::size_t column,
                        std::string_view rule, std::string message, std::string hint = {});

}  // namespace veneerkit::tool
