/*
 * Reports the lines of a parsed skin file that the host reads otherwise than they look: unclosed
 * headers, lines without "=", repeated sections and keys, keys above the first header, and values
 * cut at a ";". Run takes the ignored lines first, then the headers no lookup reaches, then the
 * entries section by section. Two tables carry results between these steps: the unclosed headers
 * found, which the key rules consult later, and the first section that holds each key, which
 * depends on the sections being visited in file order.
 */
#include "checks/skin_line_rules.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ini/ini_reader.h"
#include "platform/utf8_text.h"
#include "skin/normalize_name.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

using Entry = ProfileDocument::Entry;

std::string Line(std::size_t line) {
    return "line " + std::to_string(line);
}

std::string Bracketed(std::u16string_view name) {
    return "[" + platform::EncodeUtf8(name) + "]";
}

class LineChecker {
public:
    LineChecker(const ProfileDocument& document, SkinFileRole role, FileFindings& findings)
        : document_(document), role_(role), findings_(findings) {}

    void Run() {
        // The text of an ignored line is taken from the entry on the same line. The line numbers
        // go in first with empty texts and are sorted, since FindIgnoredLine searches by halves;
        // the walk over the entries then fills in the texts. A line that no entry matches keeps
        // its empty text.
        for (const auto& ignored : document_.ignoredLines())
            textOfIgnoredLine_.emplace_back(ignored.line, std::u16string_view());
        std::sort(textOfIgnoredLine_.begin(), textOfIgnoredLine_.end());
        for (std::size_t index = 0; index < document_.SectionCount(); ++index)
            for (const Entry& entry : document_.EntriesOf(document_.SectionAt(index)))
                if (const auto found = FindIgnoredLine(entry.line);
                    found != textOfIgnoredLine_.end())
                    found->second = entry.text;
        // This must come before the loop over the sections: it fills unclosedHeaders_, which
        // CheckBeforeFirstSection and CheckRepeatedKeys read. Run later, it would leave the
        // headers reported twice and the repeats unexplained.
        for (const auto& ignored : document_.ignoredLines()) CheckIgnoredLine(ignored);
        for (const auto& unreached : document_.unreachedSections()) CheckUnreached(unreached);
        for (std::size_t index = 0; index < document_.SectionCount(); ++index) {
            const std::vector<Entry> entries = document_.EntriesOf(document_.SectionAt(index));
            const std::u16string_view name = document_.SectionName(index);
            // Repeats and semicolons are not checked here, since no lookup reads these lines in
            // the first place: where they lie is the one thing to report.
            if (document_.SectionAt(index).line == 0) {
                for (const Entry& entry : entries) CheckBeforeFirstSection(entry);
                continue;
            }
            CheckRepeatedKeys(index, entries);
            for (const Entry& entry : entries) CheckSemicolon(name, entry);
        }
    }

private:
    std::u16string_view SectionName(std::size_t index) const {
        return document_.SectionName(index);
    }
    bool BeforeFirstSection(std::size_t index) const {
        return document_.SectionAt(index).line == 0;
    }

    using LineText = std::pair<std::size_t, std::u16string_view>;

    std::vector<LineText>::iterator FindIgnoredLine(std::size_t line) {
        // lower_bound may stop at a later line, so the number is compared again: with 4 and 9
        // known, a search for 5 stops at 9 and must count as not found.
        const auto found = std::lower_bound(
            textOfIgnoredLine_.begin(), textOfIgnoredLine_.end(), line,
            [](const LineText& known, std::size_t wanted) { return known.first < wanted; });
        return found != textOfIgnoredLine_.end() && found->first == line ? found
                                                                         : textOfIgnoredLine_.end();
    }

    // The text of an ignored line of a reachable section, as the section read delivers it.
    std::u16string_view TextAt(std::size_t line) {
        const auto found = FindIgnoredLine(line);
        return found == textOfIgnoredLine_.end() ? std::u16string_view() : found->second;
    }

    void CheckIgnoredLine(const ProfileDocument::IgnoredLine& ignored) {
        const std::u16string_view text = TextAt(ignored.line);
        // Tested before the return for lines above the first header, so an unclosed header up
        // there is reported here too.
        if (ignored.reason == ProfileDocument::IgnoredReason::unclosedHeader) {
            const std::string where =
                BeforeFirstSection(ignored.section)
                    ? "stay before the first section header, where no lookup reads them"
                    : "stay in " + Bracketed(SectionName(ignored.section)) + " above it";
            // Cut at the "=" so that the suggested header holds the name alone: "[Colors=1" gives
            // "[Colors" and the advice "[Colors]". Without "=", find gives npos and the whole text
            // stays.
            const std::u16string header(text.substr(0, text.find(u'=')));
            findings_.Add(ignored.line, ignored.column, "unclosed-section-header",
                          Quoted(header) +
                              " has no closing \"]\", so it starts no section: it and the keys "
                              "after it, up to the next header, " +
                              where,
                          "close the header: " + Quoted(header + u"]"));
            unclosedHeaders_.insert(ignored.line);
            return;
        }
        // Lines before the first header have a rule of their own.
        if (BeforeFirstSection(ignored.section)) return;
        findings_.Add(ignored.line, ignored.column, "ignored-line",
                      Bracketed(SectionName(ignored.section)) + " line " + Quoted(text) +
                          " has no \"=\": the host takes it for a key of no value, which sets "
                          "nothing",
                      "write it as key=value, or start it with \";\" to make it a comment");
    }

    void CheckUnreached(const ProfileDocument::UnreachedSection& unreached) {
        const std::u16string_view name = document_.NameOf(unreached);
        if (BeforeFirstSection(unreached.reachedSection)) {
            findings_.Add(unreached.line, unreached.column, "repeated-section",
                          "a header of no name: no lookup reads it or the lines under it",
                          "give the section its name");
            return;
        }
        const std::size_t firstLine = document_.SectionAt(unreached.reachedSection).line;
        findings_.Add(unreached.line, unreached.column, "repeated-section",
                      "section " + Bracketed(name) + " repeats the one at " + Line(firstLine) +
                          "; its keys are never read (only the first section of a name is)",
                      "move its keys into " + Bracketed(SectionName(unreached.reachedSection)) +
                          " at " + Line(firstLine) + " and remove this header");
    }

    void CheckBeforeFirstSection(const Entry& entry) {
        // Such a line already has its finding from CheckIgnoredLine. The keys after it still get
        // this one.
        if (unclosedHeaders_.count(entry.line) != 0) return;
        findings_.Add(
            entry.line, entry.keyColumn, "key-before-first-section",
            Quoted(entry.text) + " lies before the first section header, where no lookup reads it",
            "move it under the [Section] header it belongs to");
    }

    // Which line of a repeated key the host gets, as the library decides: a section's lookup the
    // last line of the key in the section; in a common file, a lookup by the key alone the first
    // line of the key in the whole file; the theme list the first Description of [Skin].
    void CheckRepeatedKeys(std::size_t section, const std::vector<Entry>& entries) {
        // The entries by key as the host folds it, each key's in file order: the lines of a key
        // side by side, with no copy of a key, each line read once.
        struct Keyed {
            std::u16string_view key;
            const Entry* entry;
        };
        std::vector<Keyed> byKey;
        // Lines with an empty key are left out, so two of them never count as a repeat. The
        // pointers stay good because entries is not changed while byKey is in use.
        for (const Entry& entry : entries)
            if (const std::u16string_view key = ReadEntry(entry.text).first; !key.empty())
                byKey.push_back({key, &entry});
        const auto folded = [](const Keyed& a, const Keyed& b) {
            return std::lexicographical_compare(
                a.key.begin(), a.key.end(), b.key.begin(), b.key.end(),
                [](char16_t p, char16_t q) { return LowerUnit(p) < LowerUnit(q); });
        };
        std::stable_sort(byKey.begin(), byKey.end(), folded);
        const std::u16string_view name = SectionName(section);
        for (auto group = byKey.begin(); group != byKey.end();) {
            // In sorted order, the first entry that compares greater than the group's first ends
            // the group.
            const auto groupEnd =
                std::find_if(group, byKey.end(), [&](const Keyed& e) { return folded(*group, e); });
            const std::u16string key = NormalizeName(group->key);
            // Only a common file answers a lookup by the key alone.
            const bool firstInFile =
                role_.common && firstSectionOfKey_.emplace(key, section).second;
            // The key went into firstSectionOfKey_ before this exit, and has to: written once here
            // and twice in a later section, it must still count as first found here, or the later
            // finding would name the wrong line for a lookup by key alone.
            if (groupEnd - group < 2) {
                group = groupEnd;
                continue;
            }
            std::vector<const Entry*> lines;
            // This also moves group on to groupEnd, which is the step of the outer loop.
            for (; group != groupEnd; ++group) lines.push_back(group->entry);
            const Entry& first = *lines.front();
            const Entry& last = *lines.back();
            const std::u16string_view firstKey = ReadEntry(first.text).first;
            std::string gets = "the host gets " + Line(last.line) + " (the last in the section)";
            // Tried first, so a repeated Description of [Skin] gets the note on the theme list in
            // place of the one on lookups by key. A file that is not common gets neither.
            if (role_.common && NormalizeName(name) == u"skin" && key == u"description")
                gets += "; the theme list shows " + Line(first.line) + " (the first)";
            else if (role_.common && firstInFile)
                gets += "; a lookup by the key alone, from a section without it, gets " +
                        Line(first.line) + " (the first in the file)";
            for (std::size_t i = 1; i < lines.size(); ++i) {
                const Entry& repeat = *lines[i];
                const std::u16string_view repeatKey = ReadEntry(repeat.text).first;
                std::string message = Bracketed(name) + " " + platform::EncodeUtf8(repeatKey);
                // Compared with the first line's spelling, not with the line before: of Color,
                // color, Color, the second is a "key-case" and the third a "repeated-key".
                const bool sameSpelling = repeatKey == firstKey;
                message += sameSpelling ? " repeats the key at " + Line(first.line)
                                        : " differs only in case from " + Quoted(firstKey) +
                                              " at " + Line(first.line) + ", so it is that key";
                const auto header = unclosedHeaders_.lower_bound(first.line);
                if (header != unclosedHeaders_.end() && *header < repeat.line)
                    message += " (the unclosed header at " + Line(*header) + " put it here)";
                findings_.Add(repeat.line, repeat.keyColumn,
                              sameSpelling ? "repeated-key" : "key-case", message + "; " + gets,
                              "keep one line of the key");
            }
        }
    }

    // A ";" ends the line for the library.
    void CheckSemicolon(std::u16string_view section, const Entry& entry) {
        // A line without "=" has a rule of its own.
        const std::size_t semicolon = entry.text.find(u';');
        if (semicolon == std::u16string_view::npos || !entry.value) return;
        // The key's size is the place of the "=" in the text. In "a=1;2" the ";" is at 3, past 1,
        // so it is in the value; in "a;b=1" it is at 1, before 3, so it cuts the key.
        const bool inValue = entry.value && semicolon > entry.key.size();
        // At the value's start or after a blank, it starts a comment on purpose.
        const std::u16string_view before = entry.text.substr(0, semicolon);
        // "a=;x" and "a=1 ;x" pass, while "a=1;2" goes on to a finding. Testing inValue first also
        // means that before holds at least the "=", so back() has a unit to read. A ";" within the
        // key is reported even after a blank.
        if (inValue &&
            (semicolon == entry.key.size() + 1 || before.back() == u' ' || before.back() == u'\t'))
            return;
        const IniEntry read = ReadEntry(entry.text);
        // For "a=1;2" with its value at column 3, this gives 3 + 3 - 1 - 1 = 4, the column of the
        // ";".
        const std::size_t column = inValue ? entry.valueColumn + semicolon - entry.key.size() - 1
                                           : entry.keyColumn + semicolon;
        const std::string what = inValue ? "the host reads " + Bracketed(section) + " " +
                                               platform::EncodeUtf8(read.first) + " as " +
                                               Quoted(read.second)
                                         : "the host reads the key " + Quoted(read.first) + " of " +
                                               Bracketed(section) + ", with no value";
        findings_.Add(entry.line, column, "value-cut-by-semicolon",
                      what + ": a \";\" ends the line, so " +
                          Quoted(entry.text.substr(semicolon + 1)) + " is dropped",
                      "a value cannot hold \";\"; remove it and what follows, or put a comment "
                      "on a line of its own");
    }

    const ProfileDocument& document_;
    SkinFileRole role_;
    FileFindings& findings_;
    // The views point into the document's text, so the document must outlive the checker.
    std::vector<LineText> textOfIgnoredLine_;  // by line
    // Kept in order for the lower_bound in CheckRepeatedKeys.
    std::set<std::size_t> unclosedHeaders_;
    // In a common file, the first section, in file order, that holds each key: where a lookup by
    // the key alone finds it.
    std::map<std::u16string, std::size_t> firstSectionOfKey_;
};

}  // namespace

// Each call makes its own checker, because the tables belong to one document and are never
// cleared.
void CheckSkinLines(const ProfileDocument& document, SkinFileRole role, FileFindings& findings) {
    LineChecker(document, role, findings).Run();
}

}  // namespace veneerkit::tool
