/*
 * Streams lint findings as a SARIF 2.1.0 log. Begin must come first: it fills the rule list and
 * its index, then opens the results array inside the surrounding document. Add turns each finding
 * into a result with its location and possible fixes and writes it at once, and End closes the
 * array with the same document. The helpers above the class build the file URIs, the rule entries
 * and the replacements that make up a fix.
 */
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "cli/console_output.h"
#include "cli/result_writers.h"
#include "cli/streamed_json_array.h"
#include "platform/utf8_text.h"

namespace veneerkit::tool {

namespace {

constexpr const char* kSarifSchema = "https://json.schemastore.org/sarif-2.1.0.json";

// "/" is in the set so that separators survive encoding. ":" is not, which is why FileUri copies a
// drive prefix separately.
bool IsUnreserved(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
           byte == '~' || byte == '/';
}

// Expects separators to be "/" already, so FileUri converts backslashes before asking.
bool IsAbsolute(const std::string& path) {
    const bool drive = path.size() >= 2 && path[1] == ':' &&
                       ((path[0] >= 'a' && path[0] <= 'z') || (path[0] >= 'A' && path[0] <= 'Z'));
    return drive || (!path.empty() && path[0] == '/');
}

// A relative path stays relative, for code scanning to find below the checkout; an absolute one
// becomes a file: URI. Separators become "/", and every other byte but the unreserved ones is
// percent-encoded ("C:" keeps its colon).
std::string FileUri(const std::u16string& path) {
    std::string utf8 = platform::EncodeUtf8(path);
    for (char& c : utf8)
        if (c == '\\') c = '/';
    std::string uri;
    if (IsAbsolute(utf8)) {
        uri = utf8[0] == '/' ? "file://" : "file:///";
        if (utf8[0] != '/') {
            uri += utf8.substr(0, 2);
            utf8.erase(0, 2);
        }
    }
    constexpr char kDigits[] = "0123456789ABCDEF";
    for (const char c : utf8) {
        // Made unsigned so that bytes above 127 give valid digit indexes: 0xC3 splits into 12 and
        // 3 and is written as "%C3".
        const auto byte = static_cast<unsigned char>(c);
        if (IsUnreserved(byte)) {
            uri += c;
        } else {
            uri += '%';
            uri += kDigits[byte >> 4];
            uri += kDigits[byte & 15];
        }
    }
    return uri;
}

const char* Level(Severity severity) {
    return SeverityName(severity);  // SARIF's levels bear the same names
}

Json RuleJson(std::string_view name, std::string_view summary, std::string_view hint,
              Severity severity) {
    Json rule = {{"id", std::string(name)},
                 {"shortDescription", {{"text", std::string(summary)}}},
                 {"defaultConfiguration", {{"level", Level(severity)}}}};
    // The help entry is left out when there is no hint, rather than written with an empty text.
    if (!hint.empty()) rule["help"] = {{"text", std::string(hint)}};
    return rule;
}

// Takes three bytes at a time as one 24-bit group and writes it as four 6-bit digits. The bytes EF
// BB BF give "77u/".
std::string Base64(std::string_view bytes) {
    constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    for (std::size_t at = 0; at < bytes.size(); at += 3) {
        std::uint32_t group = 0;
        const std::size_t count = std::min<std::size_t>(3, bytes.size() - at);
        for (std::size_t i = 0; i < 3; ++i)
            group = group << 8 | (i < count ? static_cast<unsigned char>(bytes[at + i]) : 0u);
        // A group of count bytes fills count + 1 digits and the rest is padding. For FF FE, count
        // is 2, so three digits and one "=" give "//4=".
        for (std::size_t i = 0; i < 4; ++i)
            text += i <= count ? kDigits[group >> (18 - 6 * i) & 63] : '=';
    }
    return text;
}

// The bytes of the mark a re-encoding adds; nothing for one that rewrites the whole text, which
// a replacement of bytes would have to carry whole.
std::optional<std::string> AddedMark(const Reencoding& change) {
    // Equal encodings mean that only the mark is missing; different ones mean that the whole text
    // changes.
    if (change.from != change.to) return std::nullopt;
    switch (change.to) {
        case FileEncoding::utf8:
            return std::string("\xEF\xBB\xBF");
        case FileEncoding::utf16LittleEndian:
            return std::string("\xFF\xFE");
        case FileEncoding::utf16BigEndian:
            // Leaves the switch for the return at the end, so that the function gives a value on
            // each path.
            break;
    }
    return std::string("\xFE\xFF");
}

Json Replacements(const LintFix& fix) {
    Json replacements = Json::array();
    // A re-encoding is handled alone, and the fix's text edits are not looked at. The mark becomes
    // an insertion: a region of length 0 at byte 0. If the whole text would change, the array
    // stays empty and Add drops the fix.
    if (fix.reencoding) {
        if (const std::optional<std::string> mark = AddedMark(*fix.reencoding))
            replacements.push_back({{"deletedRegion", {{"byteOffset", 0}, {"byteLength", 0}}},
                                    {"insertedContent", {{"binary", Base64(*mark)}}}});
        return replacements;
    }
    for (const TextEdit& edit : fix.edits)
        replacements.push_back({{"deletedRegion",
                                 {{"startLine", edit.line},
                                  {"startColumn", edit.column},
                                  {"endLine", edit.endLine},
                                  {"endColumn", edit.endColumn}}},
                                {"insertedContent", {{"text", platform::EncodeUtf8(edit.text)}}}});
    return replacements;
}

class SarifLintWriter : public LintWriter {
public:
    void Begin(const LintResult& run) override {
        shownSkinsFolder_ = run.shownSkinsFolder;
        for (const LintRule& rule : LintRules()) {
            // size() is read before the insertion, so the first rule gets 0, the next 1, and so
            // on. This must match the rule's position in rules_, which needs rule names to be
            // distinct.
            ruleIndex_.emplace(std::string(rule.name), ruleIndex_.size());
            rules_.push_back(RuleJson(rule.name, rule.summary, rule.hint, rule.severity));
        }
        // Comes after the loop because Document() copies rules_ into the text that precedes the
        // results.
        results_.emplace(Document(), "results", 3);
    }

    void Add(const LintFinding& finding) override {
        // Every rule lint reports is in the catalogue, which the rules list before the results.
        const auto index = ruleIndex_.find(finding.kind);
        if (index == ruleIndex_.end())
            throw std::logic_error("lint reports a rule it does not list: " + finding.kind);
        // Code scanning shows a result at a line; a finding about a whole file shows at its first.
        Json region = {{"startLine", finding.line == 0 ? 1 : finding.line},
                       {"startColumn", finding.line == 0 ? 1 : finding.column}};
        // Where a rule knows no span, the finding covers the unit it points at.
        if (finding.line != 0)
            region["endColumn"] = std::max(finding.endColumn, finding.column + 1);
        std::string text = finding.message;
        if (!finding.hint.empty()) text += " (" + finding.hint + ")";
        // The two parts are joined as they are, so the separator between them must already be in
        // one of them. The fixes below reuse this URI, so they point at the same file as the
        // result.
        const std::string uri = FileUri(shownSkinsFolder_ + finding.file);
        Json result = {
            {"ruleId", finding.kind},
            {"ruleIndex", index->second},
            {"level", Level(finding.severity)},
            {"message", {{"text", text}}},
            {"locations",
             Json::array({{{"physicalLocation",
                            {{"artifactLocation", {{"uri", uri}}}, {"region", region}}}}})}};
        Json fixes = Json::array();
        for (const LintFix& fix : finding.fixes) {
            Json replacements = Replacements(fix);
            // A fix that cannot be expressed as replacements is left out, while the finding itself
            // is still reported.
            if (replacements.empty()) continue;
            fixes.push_back(
                {{"description", {{"text", fix.description}}},
                 {"artifactChanges", Json::array({{{"artifactLocation", {{"uri", uri}}},
                                                   {"replacements", std::move(replacements)}}})}});
        }
        // The key is added only when at least one fix remains.
        if (!fixes.empty()) result["fixes"] = std::move(fixes);
        results_->Add(result);
    }

    // The number of allowed findings is not written to the log.
    void End(std::size_t) override { results_->End(Document()); }

private:
    // Called by both Begin and End, so rules_ must not change in between or the two would differ.
    // The results array is empty here because StreamedJsonArray supplies its items. Columns are
    // declared as UTF-16 code units.
    Json Document() const {
        const Json driver = {{"name", "veneerkit"},
                             {"version", VENEERKIT_VERSION},
                             {"semanticVersion", VENEERKIT_VERSION},
                             {"rules", rules_}};
        return {{"$schema", kSarifSchema},
                {"version", "2.1.0"},
                {"runs", Json::array({{{"tool", {{"driver", driver}}},
                                       {"columnKind", "utf16CodeUnits"},
                                       {"results", Json::array()}}})}};
    }

    std::u16string shownSkinsFolder_;
    Json rules_ = Json::array();
    // Rule name to its position in rules_, written as ruleIndex in each result.
    std::map<std::string, std::size_t> ruleIndex_;
    // Empty until Begin, because opening it takes a document with the full rule list. Add and End
    // dereference it unchecked.
    std::optional<StreamedJsonArray> results_;
};

}  // namespace

std::unique_ptr<LintWriter> MakeSarifLintWriter() {
    return std::make_unique<SarifLintWriter>();
}

}  // namespace veneerkit::tool
