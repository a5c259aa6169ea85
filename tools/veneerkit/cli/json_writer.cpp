/*
 * Turns command results into JSON on stdout. WriteJson visits the result, and overload resolution
 * picks the ToJson for its type, which builds an object whose fields print in the order written
 * here. UTF-16 text passes through Utf8 on the way in. A lint run goes another way: its writer
 * takes Begin, then Add for each finding, then End, and streams the findings array instead of
 * holding it. Both ways build a finding with FindingJson, so it has the same fields wherever it
 * appears.
 */
#include <memory>
#include <optional>

#include "cli/console_output.h"
#include "cli/result_writers.h"
#include "cli/streamed_json_array.h"
#include "theme_files/rgb_colour.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

std::string Utf8(std::u16string_view text) {
    return platform::EncodeUtf8(text);
}

// The fields that repeat the question, put first in an answer so that a reader can match the two.
Json QueryJson(const OptionQuery& query) {
    return {{"module", Utf8(query.module)},
            {"section", Utf8(query.section)},
            {"key", Utf8(query.key)},
            {"common", query.useCommon}};
}

// The question, the value that answered it and which step gave it.
Json AnsweredJson(const OptionQuery& query, const ResolvedOption& option) {
    // The source is left to the callers, which add it last, after fields of their own such as
    // "path" or "integer".
    Json out = QueryJson(query);
    out["value"] = Utf8(option.value);
    return out;
}

Json ToJson(const ThemeListing& listing) {
    Json themes = Json::array();
    for (const ThemeListing::Entry& theme : listing.themes)
        themes.push_back({{"name", Utf8(theme.name)},
                          {"folder", Utf8(theme.folder)},
                          {"selected", theme.selected}});
    return {{"skinsFolder", Utf8(listing.skinsFolder)}, {"themes", themes}};
}

Json ToJson(const CurrentTheme& current) {
    // An empty folder means that no theme was found: "theme" and "folder" are then null, while
    // "stored" still gives the name that was looked for.
    const bool none = current.themeFolder.empty();
    return {{"stored", Utf8(current.storedName)},
            {"installed", current.installed},
            {"theme", none ? Json() : Json(Utf8(current.themeName))},
            {"folder", none ? Json() : Json(Utf8(current.themeFolder))}};
}

Json ToJson(const SelectedTheme& selected) {
    return {{"selected", Utf8(selected.name)}};
}

Json ToJson(const TextAnswer& answer) {
    Json out = AnsweredJson(answer.query, answer.option);
    out["source"] = SourceName(answer.option.source);
    return out;
}

// Names the module and section but not "common", so this does not start from QueryJson as the
// other answers do.
Json ToJson(const KeysAnswer& answer) {
    Json keys = Json::array();
    for (const std::u16string& key : answer.keys) keys.push_back(Utf8(key));
    return {{"module", Utf8(answer.query.module)},
            {"section", Utf8(answer.query.section)},
            {"keys", keys}};
}

Json ToJson(const FileAnswer& answer) {
    Json out = AnsweredJson(answer.query, answer.option);
    out["path"] = Utf8(answer.path);
    out["source"] = SourceName(answer.option.source);
    return out;
}

Json ToJson(const IntegerAnswer& answer) {
    Json out = AnsweredJson(answer.query, answer.option);
    out["integer"] = answer.integer;
    out["source"] = SourceName(answer.option.source);
    return out;
}

Json ToJson(const RectangleAnswer& answer) {
    Json out = QueryJson(answer.query);
    // QueryJson always writes a key, and a rectangle goes out without one: what stays is module,
    // section and common, followed by the four numbers.
    out.erase("key");
    out["left"] = answer.rectangle.left;
    out["top"] = answer.rectangle.top;
    out["width"] = answer.rectangle.width;
    out["height"] = answer.rectangle.height;
    return out;
}

Json ToJson(const ColourAnswer& answer) {
    Json out = AnsweredJson(answer.query, answer.option);
    // The same colour twice: the number as it was read, and its hex text for people.
    out["color"] = answer.colour;
    out["hex"] = HexRgb(RgbOf(answer.colour));
    out["source"] = SourceName(answer.option.source);
    return out;
}

// Keys under "sections" each carry their source and file; those under "anySection" have only key
// and value. A file name that is empty goes out as "", not null.
Json ToJson(const ModuleDump& dump) {
    Json sections = Json::array();
    for (const ModuleDump::Section& section : dump.sections) {
        Json keys = Json::array();
        for (const ModuleDump::Key& key : section.keys)
            keys.push_back({{"key", Utf8(key.key)},
                            {"value", Utf8(key.option.value)},
                            {"source", SourceName(key.option.source)},
                            {"file", Utf8(key.file)}});
        sections.push_back({{"name", Utf8(section.name)}, {"keys", keys}});
    }
    Json anySection = Json::array();
    for (const auto& [key, value] : dump.anySection)
        anySection.push_back({{"key", Utf8(key)}, {"value", Utf8(value)}});
    return {{"module", Utf8(dump.module)},
            {"theme", Utf8(dump.themeName)},
            {"themeFolder", Utf8(dump.themeFolder)},
            {"moduleFile", Utf8(dump.moduleFile)},
            {"commonFile", Utf8(dump.commonFile)},
            {"sections", sections},
            {"anySection", anySection}};
}

Json FindingJson(const std::u16string& shownSkinsFolder, const LintFinding& finding) {
    // The two parts are joined as they are, with no separator added, so the folder must end in its
    // own: "skins/" and "Dark/a" give "skins/Dark/a".
    return {{"file", Utf8(shownSkinsFolder + finding.file)},
            {"line", finding.line},
            {"column", finding.column},
            {"severity", SeverityName(finding.severity)},
            {"rule", finding.kind},
            {"message", finding.message},
            {"hint", finding.hint}};
}

// For results that carry a finished lint with them (create, pack, install), where the findings are
// already in memory.
Json FindingsJson(const LintResult& lint) {
    Json findings = Json::array();
    for (const LintFinding& finding : lint.report.findings)
        findings.push_back(FindingJson(lint.shownSkinsFolder, finding));
    return findings;
}

Json ToJson(const WrittenPage& page) {
    return {{"output", page.output}, {"bytes", page.bytes}};
}

Json ToJson(const WrittenSchema& schema) {
    return {{"output", schema.output},
            {"modules", schema.modules},
            {"sections", schema.sections},
            {"keys", schema.keys}};
}

// An empty list gives [], so "leftOut" is present even when nothing was left out.
Json LeftOutJson(const std::vector<LeftOutFile>& files) {
    Json leftOut = Json::array();
    for (const LeftOutFile& file : files)
        leftOut.push_back({{"file", file.name}, {"reason", file.reason}});
    return leftOut;
}

Json ToJson(const CreatedTheme& created) {
    return {{"created", Utf8(created.displayName)},
            {"folder", Utf8(created.created.theme.folder)},
            {"leftOut", LeftOutJson(created.created.leftOut)},
            {"findings", FindingsJson(created.lint)},
            {"checkedAgainst", created.lint.checkedAgainst}};
}

Json ToJson(const PackedTheme& packed) {
    const Json leftOut = LeftOutJson(packed.outcome.leftOut);
    return {{"theme", Utf8(packed.theme)},
            {"written", packed.written},
            {"output", packed.output},
            {"files", packed.outcome.entries},
            {"bytes", packed.outcome.bytes},
            {"leftOut", leftOut},
            {"findings", FindingsJson(packed.lint)},
            {"checkedAgainst", packed.lint.checkedAgainst}};
}

Json ToJson(const InstalledTheme& installed) {
    const InstallOutcome& outcome = installed.outcome;
    // Author and version are plain strings, where empty stands for not given and becomes null. The
    // replaced fields below are optionals instead: unset gives null, but a replaced version that
    // is set and empty gives "".
    const auto orNull = [](const std::u16string& text) {
        return text.empty() ? Json() : Json(Utf8(text));
    };
    return {{"installed", Utf8(outcome.displayName)},
            {"author", orNull(outcome.author)},
            {"version", orNull(outcome.version)},
            {"folder", Utf8(outcome.theme.folder)},
            {"replaced", outcome.replacedFolder ? Json(Utf8(*outcome.replacedFolder)) : Json()},
            {"replacedVersion",
             outcome.replacedVersion ? Json(Utf8(*outcome.replacedVersion)) : Json()},
            {"entries", outcome.entries},
            {"files", outcome.files},
            {"bytes", outcome.bytes},
            {"leftOut", LeftOutJson(outcome.leftOut)},
            {"notes", outcome.notes},
            {"findings", FindingsJson(installed.lint)},
            {"checkedAgainst", installed.lint.checkedAgainst}};
}

Json ToJson(const RemovedTheme& removed) {
    // The display name may be unset, which gives null; the folder is written either way, so it is
    // the field that identifies what was removed.
    return {{"removed", removed.displayName ? Json(Utf8(*removed.displayName)) : Json()},
            {"folder", Utf8(removed.theme.folder)}};
}

// Begin must come first: it creates the array that Add and End use without checking. The
// surrounding document is built twice from the same kept run, so the two differ only in "allowed".
class JsonLintWriter : public LintWriter {
public:
    void Begin(const LintResult& run) override {
        // A copy, so that Add and End do not depend on the caller's object; what the caller
        // changes in it after Begin is not seen here.
        run_ = run;
        // The allowed count is known only when the lint has finished, so 0 stands in for it until
        // End passes the real one.
        findings_.emplace(Document(0), "findings", 1);
    }

    void Add(const LintFinding& finding) override {
        findings_->Add(FindingJson(run_.shownSkinsFolder, finding));
    }

    void End(std::size_t allowed) override { findings_->End(Document(allowed)); }

private:
    Json Document(std::size_t allowed) const {
        Json themes = Json::array();
        for (const std::u16string& theme : run_.themes) themes.push_back(Utf8(theme));
        // "findings" is empty here and only marks where the array belongs among the fields; the
        // findings themselves go through Add.
        return {{"themes", themes},
                {"files", run_.report.files},
                {"findings", Json::array()},
                {"allowed", allowed},
                {"schema", run_.schemaFile ? Json(Utf8(*run_.schemaFile)) : Json()},
                {"checkedAgainst", run_.checkedAgainst}};
    }

    LintResult run_;
    std::optional<StreamedJsonArray> findings_;
};

}  // namespace

void WriteJson(const CommandResult& result) {
    // A type added to CommandResult needs a ToJson overload above, or this call does not compile.
    // Lint results have none, since they go through the writer below.
    PrintJson(std::visit([](const auto& found) { return ToJson(found); }, result));
}

std::unique_ptr<LintWriter> MakeJsonLintWriter() {
    return std::make_unique<JsonLintWriter>();
}

}  // namespace veneerkit::tool
