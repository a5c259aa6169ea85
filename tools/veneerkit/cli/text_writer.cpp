#include <algorithm>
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
    for (const ThemeListing::Entry& theme : listing.themes)
        PrintFields({(theme.selected ? "* " : "  ") + Utf8(theme.name), Utf8(theme.folder)});
    if (listing.themes.empty()) PrintLine("no theme is installed in " + Utf8(listing.skinsFolder));
}

void Write(const CurrentTheme& current) {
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
    PrintLine("[*] any section, by key alone from the common file");
    for (const auto& [key, value] : dump.anySection)
        PrintFields({"  " + Utf8(key) + " = " + Utf8(value), "(key alone)"});
}

// Each finding as "path:line:column: severity: message [rule]", then its hint.
void WriteFindings(const LintResult& lint) {
    for (const LintFinding& finding : lint.report.findings) {
        std::string place = Utf8(lint.ShownFile(finding));
        if (finding.line != 0)
            place += ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column);
        PrintLine(place + ": " + SeverityName(finding.severity) + ": " + finding.message + " [" +
                  finding.kind + "]");
        if (!finding.hint.empty()) PrintLine("  hint: " + finding.hint);
    }
}

// Notes (what a whole-folder lint lists as themes) are no faults: they are counted apart.
std::string FindingCount(const LintResult& lint) {
    const auto notes = static_cast<std::size_t>(std::count_if(
        lint.report.findings.begin(), lint.report.findings.end(),
        [](const LintFinding& finding) { return finding.severity == Severity::note; }));
    std::string count = std::to_string(lint.report.findings.size() - notes) + " finding(s)";
    if (notes != 0) count += ", " + std::to_string(notes) + " note(s)";
    if (lint.report.allowed != 0)
        count += ", " + std::to_string(lint.report.allowed) + " allowed by a comment";
    return count;
}

void Write(const LintResult& lint) {
    WriteFindings(lint);
    std::string summary = std::to_string(lint.themes.size()) + " theme(s), " +
                          std::to_string(lint.report.files) + " skin file(s), " +
                          FindingCount(lint);
    if (lint.schemaFile) summary += "; checked against " + Utf8(*lint.schemaFile);
    PrintLine(summary);
}

// The lint of a theme a command has just written.
void WriteLintOf(const LintResult& lint) {
    WriteFindings(lint);
    PrintLine("lint: " + FindingCount(lint));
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
    PrintFields({(outcome.replacedFolder ? "replaced " : "installed ") + Utf8(outcome.displayName),
                 Utf8(outcome.theme.folder),
                 std::to_string(outcome.entries) + " entries, " + std::to_string(outcome.bytes) +
                     " bytes"});
    WriteLintOf(installed.lint);
}

void Write(const RemovedTheme& removed) {
    PrintFields({"removed " + Utf8(removed.displayName.value_or(removed.theme.name)),
                 Utf8(removed.theme.folder)});
}

}  // namespace

void WriteText(const CommandResult& result) {
    std::visit([](const auto& found) { Write(found); }, result);
}

}  // namespace veneerkit::tool
