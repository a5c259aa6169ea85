/*
 * Turns command results into plain lines for the console. WriteText visits the result variant and
 * overload resolution picks the Write for the type it holds, so a result type that no overload
 * accepts does not compile. A lint run goes another way: its writer gets the findings one at a
 * time between Begin and End and keeps counts for the closing summary. Both ways share the helpers
 * that format a finding and count findings, so the lint shown after creating or installing a theme
 * reads like a lint run.
 */
#include <algorithm>
#include <memory>
#include <string>

#include "cli/console_output.h"
#include "cli/result_writers.h"
#include "theme_files/rgb_colour.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

std::string Utf8(std::u16string_view text) {
    return platform::EncodeUtf8(text);
}

void Write(const ThemeListing& listing) {
    // Both prefixes are two characters wide, so the names start in the same column whether or not
    // a theme is selected.
    for (const ThemeListing::Entry& theme : listing.themes)
        PrintFields({(theme.selected ? "* " : "  ") + Utf8(theme.name), Utf8(theme.folder)});
    if (listing.themes.empty()) PrintLine("no theme is installed in " + Utf8(listing.skinsFolder));
}

void Write(const CurrentTheme& current) {
    // The empty folder is tested first, because there is then no theme to name and the stored name
    // is all that can be shown. In the last case the theme shown is the one fallen back to: with
    // "Foo" stored but only "Bar" installed, the line gives Bar and its folder, then says that Foo
    // is not installed.
    if (current.themeFolder.empty())
        PrintFields({Utf8(current.storedName), "(no theme is installed)"});
    else if (current.installed)
        PrintFields({Utf8(current.themeName), Utf8(current.themeFolder)});
    else
        PrintFields({Utf8(current.themeName), Utf8(current.themeFolder),
                     "(stored " + Quoted(current.storedName) + " is not installed)"});
}

void Write(const SelectedTheme& selected) {
    PrintLine("selected " + Utf8(selected.name));
}

void Write(const TextAnswer& answer) {
    PrintLine(Utf8(answer.option.value));
}

void Write(const KeysAnswer& answer) {
    for (const std::u16string& key : answer.keys) PrintLine(Utf8(key));
}

void Write(const FileAnswer& answer) {
    PrintLine(Utf8(answer.path));
}

void Write(const IntegerAnswer& answer) {
    PrintLine(std::to_string(answer.integer));
}

void Write(const RectangleAnswer& answer) {
    const ControlRectangle& r = answer.rectangle;
    PrintLine("Left=" + std::to_string(r.left) + " Top=" + std::to_string(r.top) +
              " Width=" + std::to_string(r.width) + " Height=" + std::to_string(r.height));
}

void Write(const ColourAnswer& answer) {
    PrintLine(std::to_string(answer.colour) + " " + HexRgb(RgbOf(answer.colour)));
}

void Write(const ModuleDump& dump) {
    PrintLine("theme " + Quoted(dump.themeName) + " in " + Utf8(dump.themeFolder));
    PrintLine("module file: " + Utf8(dump.moduleFile));
    PrintLine("common file: " + Utf8(dump.commonFile));
    for (const ModuleDump::Section& section : dump.sections) {
        PrintLine("[" + Utf8(section.name) + "]");
        for (const ModuleDump::Key& key : section.keys)
            PrintFields({"  " + Utf8(key.key) + " = " + Utf8(key.option.value),
                         std::string("(") + SourceName(key.option.source) + ")"});
    }
    // This heading is printed even when no entry follows it.
    PrintLine("[*] any section, by key alone from the common file");
    for (const auto& [key, value] : dump.anySection)
        PrintFields({"  " + Utf8(key) + " = " + Utf8(value), "(key alone)"});
}

// A finding, then its hint.
void WriteFinding(const std::u16string& shownSkinsFolder, const LintFinding& finding) {
    PrintLine(FindingLine(shownSkinsFolder, finding));
    if (!finding.hint.empty()) PrintLine("  hint: " + finding.hint);
}

void WriteFindings(const LintResult& lint) {
    for (const LintFinding& finding : lint.report.findings)
        WriteFinding(lint.shownSkinsFolder, finding);
}

// Notes (what a whole-folder lint lists as themes) are no faults: they are counted apart.
std::string FindingCount(std::size_t findings, std::size_t notes, std::size_t allowed) {
    // notes must be part of findings, or the unsigned subtraction wraps round. With 5 findings, 2
    // of them notes, and 1 allowed, the text is "3 finding(s), 2 note(s), 1 allowed by a comment";
    // the last two parts are dropped when zero, the first is not.
    std::string count = std::to_string(findings - notes) + " finding(s)";
    if (notes != 0) count += ", " + std::to_string(notes) + " note(s)";
    if (allowed != 0) count += ", " + std::to_string(allowed) + " allowed by a comment";
    return count;
}

// The lint of a theme a command has just written.
void WriteLintOf(const LintResult& lint) {
    WriteFindings(lint);
    const auto& findings = lint.report.findings;
    // The report keeps notes among its findings, so they are counted here for FindingCount to take
    // off.
    const auto notes = static_cast<std::size_t>(std::count_if(
        findings.begin(), findings.end(),
        [](const LintFinding& finding) { return finding.severity == Severity::note; }));
    PrintLine("lint: " + FindingCount(findings.size(), notes, lint.report.allowed) + "; " +
              lint.checkedAgainst);
}

void Write(const WrittenPage& page) {
    PrintLine("wrote " + page.output);
}

void Write(const WrittenSchema& schema) {
    PrintLine("wrote " + schema.output + ": " + std::to_string(schema.modules) + " module(s), " +
              std::to_string(schema.sections) + " section(s), " + std::to_string(schema.keys) +
              " key(s)");
}

void WriteLeftOut(const std::vector<LeftOutFile>& leftOut) {
    for (const LeftOutFile& file : leftOut) PrintFields({"left out " + file.name, file.reason});
}

void Write(const CreatedTheme& created) {
    WriteLeftOut(created.created.leftOut);
    PrintFields({"created " + Utf8(created.displayName), Utf8(created.created.theme.folder)});
    WriteLintOf(created.lint);
}

void Write(const PackedTheme& packed) {
    WriteFindings(packed.lint);
    PrintLine("lint: " + packed.lint.checkedAgainst);
    // The findings printed above show the errors counted here. Nothing was written in this case,
    // so the lines about the package are skipped.
    if (!packed.written) {
        PrintLine("not packed: lint finds " + std::to_string(packed.errors) + " error(s) in " +
                  Quoted(packed.theme) + " (--force packs it all the same)");
        return;
    }
    WriteLeftOut(packed.outcome.leftOut);
    PrintLine("wrote " + packed.output + ": " + std::to_string(packed.outcome.entries) +
              " file(s), " + std::to_string(packed.outcome.bytes) + " bytes");
}

void Write(const InstalledTheme& installed) {
    const InstallOutcome& outcome = installed.outcome;
    for (const std::string& note : outcome.notes) PrintLine("note: " + note);
    WriteLeftOut(outcome.leftOut);
    PrintFields(
        {(outcome.replacedFolder ? "replaced " : "installed ") + Utf8(outcome.displayName),
         Utf8(outcome.theme.folder),
         std::to_string(outcome.files) + " files, " + std::to_string(outcome.bytes) + " bytes"});
    // An empty author or version gets fixed words instead of a gap. The replaced version appears
    // only when there is one: 1.2 put over 1.1 reads "version 1.2 (replaced version 1.1)".
    PrintFields(
        {"by " + (outcome.author.empty() ? "no author named" : Utf8(outcome.author)),
         "version " + (outcome.version.empty() ? "none given" : Utf8(outcome.version)) +
             (outcome.replacedVersion ? " (replaced version " + Utf8(*outcome.replacedVersion) + ")"
                                      : "")});
    WriteLintOf(installed.lint);
}

void Write(const RemovedTheme& removed) {
    // The display name is optional; without one the line falls back to the theme's own name.
    PrintFields({"removed " + Utf8(removed.displayName.value_or(removed.theme.name)),
                 Utf8(removed.theme.folder)});
}

// Prints each finding as it arrives and stores none of them, only two running counts. Begin has to
// come first, since Add takes the shown folder from the run it keeps, and End takes the totals
// from it.
class TextLintWriter : public LintWriter {
public:
    // Kept as a copy, so the theme and file counts that End prints are those run held at this
    // call; later changes to the caller's result do not show.
    void Begin(const LintResult& run) override { run_ = run; }

    void Add(const LintFinding& finding) override {
        WriteFinding(run_.shownSkinsFolder, finding);
        ++findings_;
        // A note raises both counts, as FindingCount expects notes to be included in the findings.
        if (finding.severity == Severity::note) ++notes_;
    }

    void End(std::size_t allowed) override {
        std::string summary = std::to_string(run_.themes.size()) + " theme(s), " +
                              std::to_string(run_.report.files) + " skin file(s), " +
                              FindingCount(findings_, notes_, allowed);
        // With nothing to name as the basis of the check, the summary ends after the counts.
        if (!run_.checkedAgainst.empty()) summary += "; " + run_.checkedAgainst;
        PrintLine(summary);
    }

private:
    LintResult run_;
    std::size_t findings_ = 0;
    std::size_t notes_ = 0;
};

}  // namespace

std::string FindingLine(const std::u16string& shownSkinsFolder, const LintFinding& finding) {
    std::string place = Utf8(shownSkinsFolder + finding.file);
    if (finding.line != 0)
        place += ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column);
    return place + ": " + SeverityName(finding.severity) + ": " + finding.message + " [" +
           finding.kind + "]";
}

void WriteText(const CommandResult& result) {
    std::visit([](const auto& found) { Write(found); }, result);
}

std::unique_ptr<LintWriter> MakeTextLintWriter() {
    return std::make_unique<TextLintWriter>();
}

}  // namespace veneerkit::tool
