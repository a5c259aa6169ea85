/*
 * Traces findings back to the structural mistake behind them, so that one broken header or misread
 * file is told once, with a count of what it brings about. FindUnclosedHeaders gives each such
 * header the range of lines it was meant to head. HiddenKeys uses those ranges, the missing byte
 * order mark and near-miss section names to record which keys a file means to set and where the
 * mistake stands. SettleCausedFindings then folds consequences into the finding at that place,
 * matched by file, line and rule. The two fix builders work on raw lines from TextLines and give
 * nothing when the text is not as expected.
 */
#include "checks/root_cause.h"

#include <algorithm>
#include <climits>
#include <set>
#include <tuple>

#include "checks/closest_name.h"
#include "checks/skin_text_rules.h"
#include "ini/ini_reader.h"
#include "skin/normalize_name.h"

namespace veneerkit::tool {

namespace {

// What near-miss sections may cost in one file, as in the checks that name them.
constexpr std::size_t kSuggestionUnits = std::size_t{1} << 26;

// What a key taken into the section above is checked against there, and found wanting.
bool CheckedInTheWrongSection(std::string_view rule) {
    return rule == "unknown-key" || rule == "repeated-key" || rule == "key-case" ||
           rule == "wrong-kind" || rule == "out-of-range";
}

// The rules of the structural mistakes.
bool CanCause(std::string_view rule) {
    // None of these rules is also in CheckedInTheWrongSection, so a finding that may be a cause is
    // never itself folded into another.
    return rule == "unclosed-section-header" || rule == "unknown-section" ||
           rule == "utf16-without-bom" || rule == "unknown-module";
}

bool IsBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\v' || unit == u'\f';
}

// The header, of those sorted by line, whose lines hold line (its own included); nothing before
// the first.
template <typename Header>
Header* HeaderAt(std::vector<Header>& headers, std::size_t line) {
    const auto after =
        std::upper_bound(headers.begin(), headers.end(), line,
                         [](std::size_t wanted, const Header& h) { return wanted < h.line; });
    return after == headers.begin() ? nullptr : &*(after - 1);
}

}  // namespace

std::vector<UnclosedHeader> FindUnclosedHeaders(const ProfileDocument& document) {
    std::vector<UnclosedHeader> headers;
    for (const ProfileDocument::IgnoredLine& ignored : document.ignoredLines()) {
        if (ignored.reason != ProfileDocument::IgnoredReason::unclosedHeader) continue;
        UnclosedHeader& header = headers.emplace_back();
        header.line = ignored.line;
        header.column = ignored.column;
        header.section = ignored.section;
        // The end is exclusive; this largest value stands for a header that no other follows,
        // whose lines run to the end of the file.
        header.endLine = SIZE_MAX;
    }
    // Each header's text is the entry of its line; its lines end at the next header of any kind.
    std::vector<std::size_t> headerLines;
    for (std::size_t index = 0; index < document.SectionCount(); ++index)
        headerLines.push_back(document.SectionAt(index).line);
    for (const ProfileDocument::UnreachedSection& unreached : document.unreachedSections())
        headerLines.push_back(unreached.line);
    for (const UnclosedHeader& header : headers) headerLines.push_back(header.line);
    // Three lists were appended one after the other, so they need sorting before the binary search
    // below.
    std::sort(headerLines.begin(), headerLines.end());
    for (UnclosedHeader& header : headers) {
        // The list holds the header's own line too, so the search has to be for a line strictly
        // after it; lower_bound would end each header where it starts. An unclosed header at 4
        // with the next header at 9 gets endLine 9 and covers 5 to 8.
        const auto next = std::upper_bound(headerLines.begin(), headerLines.end(), header.line);
        if (next != headerLines.end()) header.endLine = *next;
    }
    // Each section's entries once, however many headers it holds.
    std::set<std::size_t> sections;
    for (const UnclosedHeader& header : headers) sections.insert(header.section);
    for (const std::size_t section : sections) {
        for (const ProfileDocument::Entry& entry :
             document.EntriesOf(document.SectionAt(section))) {
            UnclosedHeader* header = HeaderAt(headers, entry.line);
            // HeaderAt also gives a header for the ordinary keys below it; only the entry on the
            // header's own line holds its text.
            if (header == nullptr || header->line != entry.line) continue;
            header->text = entry.text;
            // Drops the "[" and cuts at a "=", if there is one: "[Editor" and "[ Editor = 1" both
            // give the name Editor.
            std::u16string_view name = entry.text.substr(1);
            header->name = std::u16string(TrimBlanks(name.substr(0, name.find(u'='))));
        }
    }
    return headers;
}

// Gathers from three kinds of mistake in a fixed order, and Add keeps the first place recorded for
// a key, so an unclosed header wins over a misspelt section that hides the same key. A file
// without a document leaves the map empty, and every Find then gives null.
HiddenKeys::HiddenKeys(const ThemeSchema& schema, std::u16string_view subFolder,
                       std::u16string file, const SkinFile& read)
    : file_(std::move(file)) {
    if (!read.document) return;
    const ProfileDocument& document = *read.document;
    // Read with the byte order mark it lacks, the file says what it means to set.
    if (const std::optional<ProfileDocument> marked = ReadWithMissingMark(read)) {
        for (std::size_t index = 0; index < marked->SectionCount(); ++index) {
            const ProfileDocument::Section& section = marked->SectionAt(index);
            for (const ProfileDocument::Entry& entry : marked->EntriesOf(section))
                if (entry.value && !TrimBlanks(*entry.value).empty())
                    Add(marked->SectionName(index), ReadEntry(entry.text).first, 1,
                        "utf16-without-bom");
        }
        return;
    }
    std::vector<UnclosedHeader> unclosed = FindUnclosedHeaders(document);
    std::set<std::size_t> sections;
    for (const UnclosedHeader& header : unclosed) sections.insert(header.section);
    for (const std::size_t section : sections) {
        for (const ProfileDocument::Entry& entry :
             document.EntriesOf(document.SectionAt(section))) {
            const UnclosedHeader* header = HeaderAt(unclosed, entry.line);
            // HeaderAt gives the last header above an entry however far up it is, so endLine has
            // to bound it here. The header's own line is passed over, as are keys without a value,
            // which set nothing.
            if (header == nullptr || header->line == entry.line || entry.line >= header->endLine ||
                !entry.value || ReadEntry(entry.text).second.empty())
                continue;
            Add(header->name, ReadEntry(entry.text).first, header->line, "unclosed-section-header");
        }
    }
    std::optional<std::vector<std::u16string>> known;
    // Declared outside the loop, so that the allowance is one for the whole file and not a fresh
    // one for each section.
    std::size_t suggestionUnits = kSuggestionUnits;
    for (std::size_t index = 0; index < document.SectionCount(); ++index) {
        const ProfileDocument::Section& section = document.SectionAt(index);
        const std::u16string name(document.SectionName(index));
        if (section.line == 0 || schema.KnowsSection(subFolder, name)) continue;
        if (!known) known = schema.SectionNames(subFolder);
        const std::optional<std::u16string> meant = ClosestName(name, *known, suggestionUnits);
        // With [Editer] taken for Editor, its key Gutter is recorded as hidden under Editor; a
        // name close to nothing hides no keys.
        if (!meant) continue;
        for (const ProfileDocument::Entry& entry : document.EntriesOf(section))
            if (entry.value && !ReadEntry(entry.text).second.empty())
                Add(*meant, ReadEntry(entry.text).first, section.line, "unknown-section");
    }
}

void HiddenKeys::Add(std::u16string_view section, std::u16string_view key, std::size_t line,
                     std::string_view rule) {
    if (key.empty()) return;
    // Both names are normalised here and in Find alike; doing it on one side only would make
    // lookups miss. try_emplace leaves an existing entry as it is.
    hidden_.try_emplace({NormalizeName(section), NormalizeName(key)},
                        FindingPlace{file_, line, std::string(rule)});
}

// The pointer is into this object's map and must not be used after the object is gone.
const FindingPlace* HiddenKeys::Find(std::u16string_view section, std::u16string_view key) const {
    const auto found = hidden_.find({NormalizeName(section), NormalizeName(key)});
    return found == hidden_.end() ? nullptr : &found->second;
}

// Entry n - 1 of starts_ is where line n begins, and a last entry marks the end of the text:
// "a\r\nb" gives 0, 3, 4.
TextLines::TextLines(std::u16string text) : text_(std::move(text)) {
    starts_.push_back(0);
    for (std::size_t at = 0; at < text_.size(); ++at) {
        if (text_[at] != u'\r' && text_[at] != u'\n') continue;
        // Takes a CR LF pair as one line end; counted as two, it would shift the number of every
        // line after it.
        if (text_[at] == u'\r' && at + 1 < text_.size() && text_[at + 1] == u'\n') ++at;
        starts_.push_back(at + 1);
    }
    starts_.push_back(text_.size());
}

std::u16string_view TextLines::Line(std::size_t line) const {
    if (line == 0 || line >= starts_.size()) return {};
    const std::u16string_view text(text_);
    const std::size_t start = starts_[line - 1];
    // On the last line no line end is found and the search gives npos, so the next start bounds
    // it.
    const std::size_t end = std::min(text.find_first_of(u"\r\n", start), starts_[line]);
    return text.substr(start, std::min(end, text.size()) - start);
}

std::optional<LintFix> CloseHeaderFix(const TextLines& text, const UnclosedHeader& header) {
    const std::u16string_view line = text.Line(header.line);
    std::u16string_view written = header.text;
    while (!written.empty() && IsBlank(written.back())) written.remove_suffix(1);
    // Only a header alone on its line: a "=" or ";" after it would change what the line means.
    if (header.column == 0 || written.empty() ||
        written.find_first_of(u"=;") != std::u16string_view::npos ||
        line.substr(header.column - 1, written.size()) != written)
        return std::nullopt;
    // Looks at the raw line, as header.text may leave out what follows it: a "; note" there means
    // no fix.
    const std::u16string_view rest = line.substr(header.column - 1 + written.size());
    if (!std::all_of(rest.begin(), rest.end(), IsBlank)) return std::nullopt;
    // Columns count from 1, so this is the column just past the last written unit: "[Editor" at
    // column 1 has 7 units, and the "]" goes in at 8.
    const std::size_t end = header.column + written.size();
    return LintFix{"close the header with \"]\"", {{header.line, end, header.line, end, u"]"}}};
}

std::optional<LintFix> RenameSectionFix(const TextLines& text, std::size_t line, std::size_t column,
                                        std::u16string_view name, std::u16string_view meant) {
    const std::u16string_view written = text.Line(line);
    if (column == 0 || column > written.size() || written[column - 1] != u'[') return std::nullopt;
    // The column of "[" counted from 1 is also the index, counted from 0, of the unit after it.
    // For "[ Editer]" at column 1, begin moves from 1 to 2, and the edit spans columns 3 to 9, the
    // end exclusive.
    std::size_t begin = column;
    while (begin < written.size() && IsBlank(written[begin])) ++begin;
    if (written.substr(begin, name.size()) != name) return std::nullopt;
    return LintFix{"rename the section to [" + std::string(meant.begin(), meant.end()) + "]",
                   {{line, begin + 1, line, begin + 1 + name.size(), std::u16string(meant)}}};
}

void SettleCausedFindings(std::vector<LintFinding>& findings,
                          const std::vector<UnclosedHeader>& unclosed,
                          std::vector<CausedFinding> caused) {
    // Each finding that may be a cause, by its place; the ones it settles, by its index.
    std::map<std::tuple<std::u16string_view, std::size_t, std::string_view>, std::size_t> places;
    // The keys are views into the findings' own strings, so the vector must not grow or be
    // reordered while places is in use; new findings wait in unsettled until the end. Of several
    // findings with the same place and rule, the first is the cause.
    for (std::size_t i = 0; i < findings.size(); ++i)
        if (CanCause(findings[i].kind))
            places.try_emplace({findings[i].file, findings[i].line, findings[i].kind}, i);
    std::map<std::size_t, std::size_t> settled;
    const auto settle = [&](const FindingPlace& place, const LintFinding& finding) {
        const auto cause = places.find({place.file, place.line, place.rule});
        // Without a finding at the cause's place there is nothing to fold into, and the caller
        // keeps the consequence as a finding of its own.
        if (cause == places.end()) return false;
        ++settled[cause->second];
        // A cause takes on the gravest severity of what it settles: a warning for an unknown
        // section becomes an error when a settled finding is one.
        findings[cause->second].severity =
            std::max(findings[cause->second].severity, finding.severity);
        return true;
    };
    std::vector<std::size_t> headerLines;  // sorted, as the parse found them
    for (const UnclosedHeader& header : unclosed) headerLines.push_back(header.line);
    std::vector<bool> keep(findings.size(), true);
    for (std::size_t i = 0; i < findings.size(); ++i) {
        const LintFinding& finding = findings[i];
        if (!CheckedInTheWrongSection(finding.kind)) continue;
        // Finds the last header strictly above the finding, comparing line numbers alone, so
        // unclosed has to come from the same file as these findings. With headers at 4 and 10, a
        // finding on 10 is held against the one at 4, whose endLine is at most 10, and so stays.
        const auto after = std::lower_bound(headerLines.begin(), headerLines.end(), finding.line);
        if (after == headerLines.begin()) continue;
        const UnclosedHeader& header = unclosed[(after - headerLines.begin()) - 1];
        if (finding.line >= header.endLine) continue;
        keep[i] = !settle({finding.file, header.line, "unclosed-section-header"}, finding);
    }
    std::vector<LintFinding> unsettled;
    for (CausedFinding& c : caused)
        if (!settle(c.cause, c.finding)) unsettled.push_back(std::move(c.finding));
    // Comes after both passes, when the counts are final, and before the findings are moved
    // together, as the indices are those of the original order.
    for (const auto& [index, count] : settled)
        findings[index].hint += " (fixing this also settles " + std::to_string(count) + " finding" +
                                (count == 1 ? "" : "s") + " it causes)";
    std::size_t kept = 0;
    // Moves kept findings forward in order; kept counts up only for those, and the comparison
    // avoids moving one onto itself. With the middle of three dropped, the third goes to index 1
    // and the size becomes 2.
    for (std::size_t i = 0; i < findings.size(); ++i)
        if (keep[i] && kept++ != i) findings[kept - 1] = std::move(findings[i]);
    findings.resize(kept);
    for (LintFinding& finding : unsettled) findings.push_back(std::move(finding));
}

}  // namespace veneerkit::tool
