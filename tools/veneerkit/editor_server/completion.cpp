/*
 * Answers an editor's completion request from the text left of the cursor on its line.
 * CompletionsAt decides in a fixed order: a line opening with "[" gets section names, a comment
 * gets nothing, a line with no "=" before the cursor gets keys, and the rest get values. The
 * section comes from the lines above, the names and values from the schema, and file names from a
 * walk of the theme's sub-folder on disk. Every item carries an edit that replaces what was typed
 * up to the cursor, so the editor need not work out the word itself.
 */
#include "editor_server/completion.h"

#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "checks/value_kind.h"
#include "editor_server/document_findings.h"
#include "editor_server/skin_line.h"
#include "ini/profile_document.h"
#include "platform/utf8_text.h"
#include "skin/normalize_name.h"

namespace veneerkit::tool {

namespace {

// Enough for any theme's images; a folder of more stops there.
constexpr std::size_t kFileNamesLimit = 500;
// The sub-folder itself is depth 0, so files down to three folders below it are listed, such as
// a\b\c\x.png, and a fourth folder is not entered.
constexpr int kFileDepthLimit = 3;

// CompletionItemKind
constexpr int kPropertyItem = 10;
constexpr int kValueItem = 12;
constexpr int kColorItem = 16;
constexpr int kFileItem = 17;
// The protocol has no kind for a section, so section names are shown with the one for modules.
constexpr int kModuleItem = 9;

std::string Utf8(std::u16string_view text) {
    return platform::EncodeUtf8(text);
}

// The section the line lies in: the nearest header above it.
std::u16string SectionAbove(const DocumentText& text, std::size_t line) {
    while (line-- > 0) {
        const SkinLine read = ReadSkinLine(text.Line(line));
        if (read.kind == SkinLine::Kind::header) return std::u16string(read.name);
    }
    // An empty name means that no header stands above; CompletionsAt then offers neither keys nor
    // values.
    return {};
}

// The keys a section of the file may set, as the schema's KeyFor finds them: a module's own and
// the common file's; for the common file, its own and every module's of that section.
std::vector<const SchemaKey*> KeysOf(const ThemeSchema& schema, const SkinFilePlace& place,
                                     std::u16string_view section) {
    // The pointers lead into the schema, which must outlive the list.
    std::vector<const SchemaKey*> keys;
    // Holds the normalized names already listed. A key declared in several places is offered once,
    // from the first that declares it, so the order of the addFrom calls decides whose description
    // and default are shown.
    std::set<std::u16string> seen;
    const auto addFrom = [&](const SchemaModule* module) {
        const SchemaSection* found = module ? module->FindSection(section) : nullptr;
        if (found == nullptr) return;
        for (const SchemaKey& key : found->keys)
            if (seen.insert(NormalizeName(key.name)).second) keys.push_back(&key);
    };
    if (!place.common()) addFrom(schema.FindModule(place.subFolder));
    addFrom(schema.FindModule(u"common"));
    if (place.common())
        for (const SchemaModule& module : schema.modules) addFrom(&module);
    return keys;
}

Json EditOf(std::size_t line, std::size_t begin, std::size_t end, const std::string& text) {
    return Json{{"range", RangeJson({line, begin}, {line, end})}, {"newText", text}};
}

// The files of the theme's sub-folder, as a value names them from there: "\" between folders,
// which both builds read.
void AddFileNames(const std::filesystem::path& folder, const std::u16string& prefix, int depth,
                  std::vector<std::u16string>& names) {
    // With the error code overloads, a folder that is missing or cannot be read ends the listing
    // instead of throwing.
    std::error_code error;
    std::filesystem::directory_iterator entries(folder, error);
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        // The list is shared by the whole recursion, so the limit counts the files of all folders
        // together.
        if (names.size() >= kFileNamesLimit) return;
        const std::u16string name = prefix + entries->path().filename().u16string();
        // Neither through a link nor into a special file: what the library would refuse.
        const std::filesystem::file_status status = entries->symlink_status(error);
        if (std::filesystem::is_directory(status) && depth < kFileDepthLimit)
            AddFileNames(entries->path(), name + u"\\", depth + 1, names);
        else if (std::filesystem::is_regular_file(status) && NormalizeName(name) != u"skin.ini")
            names.push_back(name);
    }
}

Json KeyItem(const SchemaKey& key, std::size_t line, std::size_t begin, std::size_t end) {
    Json item{{"label", Utf8(key.name)},
              {"kind", kPropertyItem},
              {"detail", KeySummary(key)},
              {"textEdit", EditOf(line, begin, end, Utf8(key.name) + "=")}};
    if (key.description) item["documentation"] = *key.description;
    return item;
}

Json ValueItem(const std::u16string& value, int kind, const std::string& detail, std::size_t line,
               std::size_t begin, std::size_t end) {
    return Json{{"label", Utf8(value)},
                {"kind", kind},
                {"detail", detail},
                {"textEdit", EditOf(line, begin, end, Utf8(value))}};
}

// Marked complete, so the editor may filter the list itself while typing goes on instead of asking
// again.
Json List(Json items) {
    return Json{{"isIncomplete", false}, {"items", std::move(items)}};
}

}  // namespace

std::string KeySummary(const SchemaKey& key) {
    // A required key with bounds 0 and 255 and default 10 reads as its kind's name followed by ",
    // required, 0 to 255, default 10".
    std::string summary = KindName(key.kind);
    if (key.required) summary += ", required";
    if (key.min && key.max)
        summary += ", " + std::to_string(*key.min) + " to " + std::to_string(*key.max);
    else if (key.min)
        summary += ", at least " + std::to_string(*key.min);
    else if (key.max)
        summary += ", at most " + std::to_string(*key.max);
    if (key.defaultValue) summary += ", default " + Utf8(*key.defaultValue);
    return summary;
}

Json CompletionsAt(OpenDocuments& documents, const OpenDocument& document, TextPosition position) {
    Json items = Json::array();
    if (!document.place) return List(std::move(items));
    std::string problem;
    // Null for a theme without a schema, so each use below has to test it.
    const ThemeSchema* schema = documents.SchemaOf(*document.place, problem);
    const SkinFilePlace& place = *document.place;
    const std::u16string_view lineText = document.text.Line(position.line);
    // A position may lie past the line's end; without the clamp the loop that skips blanks below
    // could read beyond the line.
    const std::size_t cursor = std::min(position.character, lineText.size());
    const std::u16string_view before = lineText.substr(0, cursor);
    const std::u16string_view typed = TrimBlanks(before);
    const std::size_t line = position.line;
    if (!typed.empty() && typed.front() == u'[') {
        // A "]" before the cursor means that the header is finished.
        if (schema == nullptr || typed.find(u']') != std::u16string_view::npos)
            return List(std::move(items));
        // Subtracting the pointers works because typed is a view into lineText. In "  [Bu" typed
        // starts at 2, so begin is 3 and the edit replaces "Bu" but keeps the bracket.
        const std::size_t begin = static_cast<std::size_t>(typed.data() - lineText.data()) + 1;
        // Looks right of the cursor, so that a "]" already standing there is not written twice.
        const bool closed = lineText.find(u']', cursor) != std::u16string_view::npos;
        for (const std::u16string& name : schema->SectionNames(place.subFolder))
            items.push_back(
                Json{{"label", Utf8(name)},
                     {"kind", kModuleItem},
                     {"textEdit", EditOf(line, begin, cursor, Utf8(name) + (closed ? "" : "]"))}});
        return List(std::move(items));
    }
    if (!typed.empty() && typed.front() == u';') return List(std::move(items));
    const std::u16string section = SectionAbove(document.text, line);
    if (section.empty()) return List(std::move(items));
    const std::size_t equals = before.find(u'=');
    if (equals == std::u16string_view::npos) {
        if (schema == nullptr) return List(std::move(items));
        // On a blank line there is nothing to replace, and the empty range at the cursor makes the
        // edit an insertion. In "  Co" with the cursor at 4, begin is 2.
        const std::size_t begin =
            typed.empty() ? cursor : static_cast<std::size_t>(typed.data() - lineText.data());
        for (const SchemaKey* key : KeysOf(*schema, place, section))
            items.push_back(KeyItem(*key, line, begin, cursor));
        return List(std::move(items));
    }
    const std::u16string key(TrimBlanks(before.substr(0, equals)));
    const SchemaKey* declared = schema ? schema->KeyFor(place.subFolder, section, key) : nullptr;
    // Blanks after "=" stay as they are. In "Color = 12" with the cursor at 10, equals is 6 and
    // begin ends at 8, so the edit replaces "12".
    std::size_t begin = equals + 1;
    while (begin < cursor && (lineText[begin] == u' ' || lineText[begin] == u'\t')) ++begin;
    std::vector<std::u16string> offered;
    int kind = kValueItem;
    std::string detail;
    if (declared != nullptr && declared->kind == ValueKind::file) {
        AddFileNames(std::filesystem::path(place.theme.folder) / place.subFolder, u"", 0, offered);
        kind = kFileItem;
        detail = "a file of the theme";
    } else if (declared != nullptr) {
        // A null result leaves the list empty, and the key's default may then be the one value
        // offered.
        if (const auto* values = schema->OfferedValues(declared)) offered = *values;
        detail = KindName(declared->kind);
        if (declared->kind == ValueKind::colour) kind = kColorItem;
    }
    // The default goes last, and only if the list lacks it in exactly this spelling. For a file
    // key it is offered even when the walk found no such file.
    if (declared != nullptr && declared->defaultValue) {
        std::set<std::u16string> have(offered.begin(), offered.end());
        if (have.count(*declared->defaultValue) == 0) offered.push_back(*declared->defaultValue);
    }
    for (const std::u16string& value : offered)
        items.push_back(ValueItem(value, kind, detail, line, begin, cursor));
    return List(std::move(items));
}

}  // namespace veneerkit::tool
