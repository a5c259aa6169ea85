/*
 * Reads, writes, infers and answers questions about the schema that themes are linted against:
 * modules, their sections, the sections' keys and pairs of colours to contrast. ParseThemeSchema
 * builds one from JSON text and throws SchemaError at the first fault, ThemeSchemaJson writes one
 * out in a layout the parser takes back, and InferThemeSchema derives one from the skin files of
 * reference themes. Names are matched in folded form, while the lists keep the spelling and order
 * they were first given in. The lookups by sub-folder share an index that Names builds from the
 * module list on first use and then keeps, so the lists have to be complete before the first
 * lookup.
 */
#include "checks/theme_schema.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <tuple>
#include <utility>

#include "checks/skin_file.h"
#include "ini/ini_reader.h"
#include "ini/profile_document.h"
#include "platform/platform.h"
#include "platform/utf8_text.h"
#include "skin/normalize_name.h"

namespace veneerkit::tool {

namespace {

using Json = nlohmann::ordered_json;

// ThemeSchemaJson writes this as "format" and ParseThemeSchema demands exactly the same, so
// changing it makes every schema already written unreadable.
constexpr const char* kFormatName = "veneerkit-theme-schema";
// Compared directly with what NormalizeName returns, so it has to be spelt in folded form itself.
constexpr std::u16string_view kCommon = u"common";

// Compared in place, as the library compares names: lint looks up every key of a theme.
template <typename Item>
const Item* FindNamed(const std::vector<Item>& items, std::u16string_view name) {
    // A linear search that gives the first match, or null. The pointer goes into the caller's
    // vector and is good only until that vector grows or is destroyed.
    const auto found = std::find_if(items.begin(), items.end(), [&](const Item& item) {
        return EqualsIgnoringAsciiCase(item.name, name);
    });
    return found == items.end() ? nullptr : &*found;
}

// Where the item of a name is, added at the end when the list has none yet. The index, by folded
// name or path, keeps a schema of many names built without searching the list.
template <typename Item, typename Folded>
std::size_t FindOrAdd(std::vector<Item>& items, std::map<Folded, std::size_t>& index, Folded folded,
                      std::u16string_view name) {
    // The size is taken before the item exists, so it is the position the new item will get: with
    // two items in the list, a new name is indexed at 2. For a name already known, try_emplace
    // leaves the old position alone and the size passed is ignored.
    const auto [at, added] = index.try_emplace(std::move(folded), items.size());
    if (added) {
        items.emplace_back();
        // Only the first spelling is stored; later ones that fold to the same name find this item.
        items.back().name = std::u16string(name);
    }
    return at->second;
}

bool IsCommon(std::u16string_view subFolder) {
    return NormalizeName(subFolder) == kCommon;
}

void AddUnique(std::vector<std::u16string>& names, std::set<std::u16string>& seen,
               const std::u16string& name) {
    // The set holds folded names and the list the spelling as given, so of several spellings of
    // one name the first is what callers see.
    if (seen.insert(NormalizeName(name)).second) names.push_back(name);
}

std::u16string Utf16(const std::string& utf8) {
    return platform::DecodeUtf8(utf8);
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    // An empty where stands for the document as a whole and leaves out the prefix. With where
    // "contrast pair 2" and what "is not an object", the message is "contrast pair 2: is not an
    // object".
    throw SchemaError(where.empty() ? what : where + ": " + what);
}

// Builds the document as nlohmann's own reader does, but appends each member where that one
// would search the object for its name first (ordered_json keeps members in a list), which made
// a schema of many keys take time in the square of their number. A name given twice stays twice,
// for the schema's reading to refuse.
// NOLINTNEXTLINE(bugprone-exception-escape): the implicit moves are nlohmann's, which do not throw
class AppendingReader : public nlohmann::json_sax<Json> {
public:
    // The root value, complete only once sax_parse has returned true; after a parse error it holds
    // whatever was placed up to then.
    Json document;

    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    // JSON text has no binary values, but the interface declares this as pure virtual, so it needs
    // a body.
    bool binary(binary_t& value) override { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool key(string_t& name) override {
        // The name waits here until its value arrives and Place moves it out. An object or array
        // is placed when it opens, before its first inner name is read, so nested names cannot
        // overwrite one still waiting.
        name_ = std::move(name);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        // Stops the parse and makes sax_parse return false, which ParseThemeSchema turns into "is
        // not JSON"; the position and the reason are dropped here.
        return false;
    }

private:
    // Where the value goes; nothing above the innermost open value grows while it is open, so
    // the pointers stay good.
    Json* Place(Json value) {
        // Nothing is open only for the root value, whether that is an object, an array or a bare
        // value.
        if (open_.empty()) {
            document = std::move(value);
            return &document;
        }
        Json& parent = *open_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        auto& members = parent.get_ref<Json::object_t&>();
        // An ordered_json object is a vector of pairs underneath, and naming Container reaches the
        // vector's own emplace_back, which does no search. Growing it may move earlier members,
        // but those are closed and no pointer to them is kept.
        members.Container::emplace_back(std::move(name_), std::move(value));
        return &members.back().second;
    }
    bool Add(Json value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json value) {
        // The empty container goes into the tree first and is then filled through the pointer, so
        // nothing needs to be moved into its parent when it closes.
        open_.push_back(Place(std::move(value)));
        return true;
    }
    bool Close() {
        // Only the pointer goes; the value already sits in its parent. The parser reports an end
        // only for something it has started, so the stack is not empty here.
        open_.pop_back();
        return true;
    }

    // The containers being filled, outermost first; the last one takes the next value.
    std::vector<Json*> open_;
    std::string name_;
};

// Refuses a member name given twice in one object, which JSON readers would settle each their
// own way. Sorted rather than hashed, so that no choice of names makes it slow.
void RefuseRepeatedNames(const Json& object, const std::string& where) {
    // Each name with its position in the object. The views point at the object's own member names,
    // so nothing is copied, and the object must stay unchanged while they are in use.
    std::vector<std::pair<std::string_view, std::size_t>> names;
    std::size_t at = 0;
    for (const auto& member : object.items()) names.emplace_back(member.key(), at++);
    // Equal names become neighbours, ordered by position, so an entry equal to the one before it
    // is a repeat and not the first use.
    std::sort(names.begin(), names.end());
    // The first repeat in the text's order.
    std::optional<std::pair<std::string_view, std::size_t>> first;
    // For members b, a, b, a the sorted list is a1, a3, b0, b2. The repeats are a3 and b2, and b2
    // has the lower position, so "b" is reported although "a" sorts first.
    for (std::size_t index = 1; index < names.size(); ++index)
        if (names[index].first == names[index - 1].first &&
            (!first || names[index].second < first->second))
            first = names[index];
    if (first) Fail(where, "\"" + std::string(first->first) + "\" is given twice");
}

const Json& Member(const Json& object, const char* name, const std::string& where) {
    // The result refers into the document, so it is valid as long as the reader that holds it.
    // Callers have checked that they pass an object.
    const auto found = object.find(name);
    if (found == object.end()) Fail(where, std::string("has no \"") + name + "\"");
    return *found;
}

const Json& ObjectMember(const Json& object, const char* name, const std::string& where) {
    const Json& member = Member(object, name, where);
    if (!member.is_object()) Fail(where, std::string("\"") + name + "\" is not an object");
    return member;
}

std::optional<std::int64_t> Bound(const Json& key, const char* name, const std::string& where) {
    const auto found = key.find(name);
    if (found == key.end()) return std::nullopt;
    // Judged by how the number is written: 5 passes, while 5.0 is read as floating point and
    // refused.
    if (!found->is_number_integer()) Fail(where, std::string("\"") + name + "\" is not an integer");
    return found->get<std::int64_t>();
}

// The key's "values", when it gives them.
std::vector<std::u16string> ParseValues(const Json& json, const std::string& where) {
    // An absent "values" and an empty list both come back as no values, and the caller records
    // neither, so an empty list is not written out again.
    std::vector<std::u16string> values;
    const auto given = json.find("values");
    if (given == json.end()) return values;
    if (!given->is_array()) Fail(where, "\"values\" is not a list");
    for (const Json& value : *given) {
        if (!value.is_string()) Fail(where, "\"values\" holds what is not a string");
        values.push_back(Utf16(value.get<std::string>()));
    }
    return values;
}

// Checks one key's members and how they fit together. "values" is left to ParseValues, because
// offered values are kept on the section and not in the key. Members it does not look for are
// passed over without an error.
SchemaKey ParseKey(const std::string& name, const Json& json, const std::string& where) {
    if (!json.is_object()) Fail(where, "is not an object");
    RefuseRepeatedNames(json, where);
    SchemaKey key;
    key.name = Utf16(name);
    const Json& kind = Member(json, "kind", where);
    // A "kind" that is not a string becomes nullopt like an unknown word, so both end in the same
    // message.
    const std::optional<ValueKind> known =
        kind.is_string() ? KindNamed(kind.get<std::string>()) : std::nullopt;
    if (!known) Fail(where, "\"kind\" is not colour, integer, rectangle, file or text");
    key.kind = *known;
    if (const auto required = json.find("required"); required != json.end()) {
        if (!required->is_boolean()) Fail(where, "\"required\" is not true or false");
        key.required = required->get<bool>();
    }
    key.min = Bound(json, "min", where);
    key.max = Bound(json, "max", where);
    if ((key.min || key.max) && key.kind != ValueKind::integer && key.kind != ValueKind::rectangle)
        Fail(where, "only integer and rectangle keys have bounds");
    // Equal bounds pass: a "min" and "max" of 5 are accepted, 6 and 5 are not. With only one of
    // them given there is nothing to compare.
    if (key.min && key.max && *key.min > *key.max) Fail(where, "\"min\" is above \"max\"");
    key.maxWidth = Bound(json, "maxWidth", where);
    key.maxHeight = Bound(json, "maxHeight", where);
    if ((key.maxWidth || key.maxHeight) && key.kind != ValueKind::file)
        Fail(where, "only file keys have \"maxWidth\" and \"maxHeight\"");
    // Either limit may stand alone. This runs after the check of the kind, so a zero on a key that
    // is not a file is reported as the wrong kind of key.
    if ((key.maxWidth && *key.maxWidth < 1) || (key.maxHeight && *key.maxHeight < 1))
        Fail(where, "\"maxWidth\" and \"maxHeight\" are at least 1");
    if (const auto given = json.find("default"); given != json.end()) {
        if (!given->is_string()) Fail(where, "\"default\" is not a string");
        // Kept as text and not compared with the kind or the bounds. An empty string is still a
        // default, distinct from having none.
        key.defaultValue = Utf16(given->get<std::string>());
    }
    if (const auto given = json.find("description"); given != json.end()) {
        if (!given->is_string()) Fail(where, "\"description\" is not a string");
        // Stays UTF-8, unlike the names and the default, and WriteKey writes it out without
        // converting.
        key.description = given->get<std::string>();
    }
    return key;
}

// As JSON text, as an indented dump writes it. What needs no escape, as most names do, goes
// straight in; the rest through nlohmann's escaping, which also makes bytes that are not UTF-8
// U+FFFD.
void AppendQuoted(std::string& text, std::string_view utf8) {
    // Bytes from 0x80 up fail whether char is signed or not: as signed they are below 0x20, as
    // unsigned above 0x7e. All non-ASCII text therefore takes the slower path.
    const bool plain = std::all_of(utf8.begin(), utf8.end(), [](char unit) {
        return unit >= 0x20 && unit <= 0x7e && unit != '"' && unit != '\\';
    });
    if (!plain) {
        // An indent of -1 keeps the string on one line, and false for ensure_ascii leaves valid
        // non-ASCII characters as they are. Without the replace handler, bytes that are not UTF-8
        // would make dump throw.
        text += Json(std::string(utf8)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    text += '"';
    text += utf8;
    text += '"';
}

// One JSON object laid out as nlohmann's dump(2) lays it out, written member by member from the
// schema's own lists: an ordered_json built of them would search each object on every insert.
class ObjectText {
public:
    // Nested writers append to the same string, so an inner object has to be closed before the
    // outer one starts another member. The depth is the object's own: 0 for the root, whose
    // members are indented by two spaces.
    ObjectText(std::string& text, std::size_t depth) : text_(text), depth_(depth) {}

    // Starts a member, whose value the caller writes next.
    std::string& Member(std::string_view name) {
        // The opening brace is written with the first member and not in the constructor, which
        // lets Close write "{}" for an object that got none.
        text_ += empty_ ? "{\n" : ",\n";
        empty_ = false;
        text_.append(2 * (depth_ + 1), ' ');
        AppendQuoted(text_, name);
        text_ += ": ";
        return text_;
    }
    // The caller must call Close on the object returned; no destructor does it.
    ObjectText Object(std::string_view name) {
        Member(name);
        return ObjectText(text_, depth_ + 1);
    }
    // Laid out for at least one item, which holds for parsed schemas because an empty list is
    // never stored. For a key at depth 6 the items are indented by 16 spaces and the closing
    // bracket by 14.
    void List(std::string_view name, const std::vector<std::u16string>& items) {
        Member(name) += "[\n";
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (index > 0) text_ += ",\n";
            text_.append(2 * (depth_ + 2), ' ');
            AppendQuoted(text_, platform::EncodeUtf8(items[index]));
        }
        text_ += '\n';
        text_.append(2 * (depth_ + 1), ' ');
        text_ += ']';
    }
    void Close() {
        if (empty_) {
            text_ += "{}";
            return;
        }
        text_ += '\n';
        // Puts the closing brace in the column where the line that opened the object begins.
        text_.append(2 * depth_, ' ');
        text_ += '}';
    }

private:
    std::string& text_;
    std::size_t depth_;
    bool empty_ = true;
};

// Members at their "not given" state are left out, "required" when false included, so that a key
// written and read again has the same ones set. A null values means that the key has no list.
void WriteKey(ObjectText& keys, const SchemaKey& key, const std::vector<std::u16string>* values) {
    ObjectText json = keys.Object(platform::EncodeUtf8(key.name));
    AppendQuoted(json.Member("kind"), KindName(key.kind));
    if (key.required) json.Member("required") += "true";
    if (key.min) json.Member("min") += std::to_string(*key.min);
    if (key.max) json.Member("max") += std::to_string(*key.max);
    if (key.defaultValue)
        AppendQuoted(json.Member("default"), platform::EncodeUtf8(*key.defaultValue));
    if (key.description) AppendQuoted(json.Member("description"), *key.description);
    if (key.maxWidth) json.Member("maxWidth") += std::to_string(*key.maxWidth);
    if (key.maxHeight) json.Member("maxHeight") += std::to_string(*key.maxHeight);
    if (values != nullptr) json.List("values", *values);
    json.Close();
}

// These words must stay the ones ParseContrast accepts for "as".
const char* UseName(ContrastUse use) {
    return use == ContrastUse::text ? "text" : "part";
}

// The reverse of ParseReference.
std::string ReferenceText(const SchemaKeyReference& reference) {
    return platform::EncodeUtf8(reference.module + u"/" + reference.section + u"/" + reference.key);
}

// "module/Section/Key", each part non-empty.
SchemaKeyReference ParseReference(const Json& json, const std::string& where) {
    if (!json.is_string()) Fail(where, "a key is not a string \"module/Section/Key\"");
    const std::u16string text = Utf16(json.get<std::string>());
    const std::size_t first = text.find(u'/');
    const std::size_t second = first == std::u16string::npos ? first : text.find(u'/', first + 1);
    // "a/B/c" has slashes at 1 and 3 and gives a, B and c. "a//c" fails because the second slash
    // directly follows the first, "a/B/" because nothing is left after the second, and "a/b/c/d"
    // because of a third slash. Whether the schema has such a key is not checked.
    if (second == std::u16string::npos || text.find(u'/', second + 1) != std::u16string::npos ||
        first == 0 || second == first + 1 || second + 1 == text.size())
        Fail(where, "\"" + json.get<std::string>() + "\" is not \"module/Section/Key\"");
    return {text.substr(0, first), text.substr(first + 1, second - first - 1),
            text.substr(second + 1)};
}

std::vector<SchemaKeyReference> ParseSide(const Json& pair, const char* side,
                                          const std::string& where) {
    const Json& keys = Member(pair, side, where);
    if (!keys.is_array() || keys.empty())
        Fail(where, std::string("\"") + side + "\" is not a list of keys");
    std::vector<SchemaKeyReference> references;
    for (const Json& key : keys) references.push_back(ParseReference(key, where));
    return references;
}

std::vector<ContrastPair> ParseContrast(const Json& json) {
    std::vector<ContrastPair> pairs;
    const auto found = json.find("contrast");
    if (found == json.end()) return pairs;
    if (!found->is_array()) Fail("", "\"contrast\" is not a list");
    for (const Json& pairJson : *found) {
        // Taken before the pair is added, so pairs are counted from 1 in messages.
        const std::string where = "contrast pair " + std::to_string(pairs.size() + 1);
        if (!pairJson.is_object()) Fail(where, "is not an object");
        RefuseRepeatedNames(pairJson, where);
        // The pair is filled in place through this reference, which holds until the next pair is
        // added. A fault halfway throws, and the unfinished list goes with it.
        ContrastPair& pair = pairs.emplace_back();
        const Json& name = Member(pairJson, "name", where);
        if (!name.is_string()) Fail(where, "\"name\" is not a string");
        pair.name = Utf16(name.get<std::string>());
        const Json& use = Member(pairJson, "as", where);
        // Comparing a value that is not a string with a word gives unequal, so a number or null is
        // refused here too and needs no type check of its own.
        if (use != "text" && use != "part") Fail(where, "\"as\" is not text or part");
        pair.use = use == "text" ? ContrastUse::text : ContrastUse::part;
        pair.foreground = ParseSide(pairJson, "foreground", where);
        pair.background = ParseSide(pairJson, "background", where);
    }
    return pairs;
}

// Written on one line, unlike the list of values, however many keys the side has.
void WriteSide(ObjectText& pair, const char* side, const std::vector<SchemaKeyReference>& keys) {
    std::string& text = pair.Member(side);
    text += '[';
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i != 0) text += ", ";
        AppendQuoted(text, ReferenceText(keys[i]));
    }
    text += ']';
}

void WriteContrast(ObjectText& json, const std::vector<ContrastPair>& pairs, std::string& text) {
    // No member at all for an empty list; ParseContrast reads an absent "contrast" back as no
    // pairs.
    if (pairs.empty()) return;
    json.Member("contrast") += "[";
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        text += i == 0 ? "\n    " : ",\n    ";
        // The pairs are list items one level below a member of the root, hence depth 2: braces
        // after four spaces, matching the literal indents here, and members after six. The text
        // must be the string that json writes to.
        ObjectText pair(text, 2);
        AppendQuoted(pair.Member("name"), platform::EncodeUtf8(pairs[i].name));
        AppendQuoted(pair.Member("as"), UseName(pairs[i].use));
        WriteSide(pair, "foreground", pairs[i].foreground);
        WriteSide(pair, "background", pairs[i].background);
        pair.Close();
    }
    text += "\n  ]";
}

// What the reference themes showed of one key, and where the key is in its section.
struct KeyEvidence {
    // Position in the section's key list. The evidence is ordered by folded name, so the list's
    // own order has to be remembered here.
    std::size_t at = 0;
    unsigned kinds = 0;  // a bit for each kind of its non-empty values
    std::size_t themesWithValue = 0;
    // Zero means no theme yet, which is why themes are counted from 1.
    std::size_t lastThemeWithValue = 0;  // counted from 1
    bool negative = false;
};

unsigned KindBit(ValueKind kind) {
    // One bit for each kind, so a set of kinds equal to a single bit means that no other kind was
    // seen.
    return 1u << static_cast<unsigned>(kind);
}

}  // namespace

const SchemaKey* SchemaSection::FindKey(std::u16string_view name) const {
    // Searches the section's keys one by one and does not use the index, so it also works while a
    // schema is still being built.
    return FindNamed(keys, name);
}

const SchemaSection* SchemaModule::FindSection(std::u16string_view name) const {
    return FindNamed(sections, name);
}

// Ordered maps: a hash of names that a schema chooses could be made to collide.
struct ThemeSchema::NameIndex {
    using Pair = std::pair<std::u16string, std::u16string>;
    using Triple = std::tuple<std::u16string, std::u16string, std::u16string>;
    // Positions instead of pointers, so a place still leads to the right key in a copied or moved
    // schema with the same lists.
    struct Place {
        std::size_t module, section, key;
    };
    std::map<std::u16string, std::size_t> modules;  // by folded name, the first of each
    std::map<Pair, std::size_t> moduleSections;     // module and section: the section
    std::map<Triple, Place> moduleKeys;             // module, section and key
    std::map<Pair, Place> sectionKeys;              // section and key: the first module's
    std::map<std::u16string, Place> loneKeys;       // key: the first of any section
    std::set<std::u16string> anySections;
};

const ThemeSchema::NameIndex& ThemeSchema::Names() const {
    // Nothing renews the index once it exists: a module, section or key added after the first
    // lookup would not be found, and one removed would leave positions that no longer fit.
    if (names_) return *names_;
    auto names = std::make_shared<NameIndex>();
    for (std::size_t m = 0; m < modules.size(); ++m) {
        const SchemaModule& module = modules[m];
        std::u16string moduleName = NormalizeName(module.name);
        // try_emplace does nothing when the name is there already, so here and below the first in
        // the schema's order wins. KeyFor's fallbacks depend on that order.
        names->modules.try_emplace(moduleName, m);
        for (std::size_t s = 0; s < module.sections.size(); ++s) {
            const SchemaSection& section = module.sections[s];
            std::u16string sectionName = NormalizeName(section.name);
            names->moduleSections.try_emplace({moduleName, sectionName}, s);
            names->anySections.insert(sectionName);
            for (std::size_t k = 0; k < section.keys.size(); ++k) {
                std::u16string keyName = NormalizeName(section.keys[k].name);
                const NameIndex::Place place{m, s, k};
                names->moduleKeys.try_emplace({moduleName, sectionName, keyName}, place);
                names->sectionKeys.try_emplace({sectionName, keyName}, place);
                // The last use of keyName, so it can be moved; the two maps above need it intact.
                names->loneKeys.try_emplace(std::move(keyName), place);
            }
        }
    }
    // Stored only when complete, so an exception while building leaves no half-filled index for
    // the next call.
    names_ = std::move(names);
    return *names_;
}

// Finds the key by its address, not its name, so it has to be a pointer into this schema's own
// lists, such as KeyFor gives; a copy of a key has no offered values here.
const std::vector<std::u16string>* ThemeSchema::OfferedValues(const SchemaKey* key) const {
    for (const SchemaModule& module : modules)
        for (const SchemaSection& section : module.sections) {
            if (section.keys.empty() || key < section.keys.data() ||
                key >= section.keys.data() + section.keys.size())
                continue;
            // The distance from the start of the list is the key's position, which is what
            // offeredValues records.
            const auto index = static_cast<std::size_t>(key - section.keys.data());
            for (const auto& [at, values] : section.offeredValues)
                if (at == index) return &values;
            // The key lives in this section and no other, so once its values are missing here
            // there is nothing more to search.
            return nullptr;
        }
    return nullptr;
}

const SchemaModule* ThemeSchema::FindModule(std::u16string_view name) const {
    const NameIndex& names = Names();
    const auto found = names.modules.find(NormalizeName(name));
    return found == names.modules.end() ? nullptr : &modules[found->second];
}

const SchemaKey* ThemeSchema::KeyFor(std::u16string_view subFolder, std::u16string_view section,
                                     std::u16string_view key) const {
    const NameIndex& names = Names();
    const auto at = [&](const auto& index, const auto& name) -> const SchemaKey* {
        const auto found = index.find(name);
        if (found == index.end()) return nullptr;
        const NameIndex::Place& place = found->second;
        return &modules[place.module].sections[place.section].keys[place.key];
    };
    const std::u16string sectionName = NormalizeName(section);
    const std::u16string keyName = NormalizeName(key);
    // A module's own key comes before the common one: for section S and key K of module "a", a/S/K
    // is tried first and then common/S/K, with nothing after that.
    if (const SchemaKey* own =
            at(names.moduleKeys, NameIndex::Triple{NormalizeName(subFolder), sectionName, keyName}))
        return own;
    if (!IsCommon(subFolder))
        return at(names.moduleKeys,
                  NameIndex::Triple{std::u16string(kCommon), sectionName, keyName});
    // For the common file the search widens after common/S/K: first S/K in the earliest module
    // that has it, then K in whatever section first has it. A key found by the last step may
    // therefore belong to a different section from the one asked for.
    if (const SchemaKey* inSection = at(names.sectionKeys, NameIndex::Pair{sectionName, keyName}))
        return inSection;
    return at(names.loneKeys, keyName);
}

bool ThemeSchema::KnowsSection(std::u16string_view subFolder, std::u16string_view section) const {
    const NameIndex& names = Names();
    std::u16string sectionName = NormalizeName(section);
    // A section of the common file counts as known when any module has one of that name; a
    // module's file is held to its own sections and the common ones.
    if (IsCommon(subFolder)) return names.anySections.count(sectionName) != 0;
    return names.moduleSections.count({NormalizeName(subFolder), sectionName}) != 0 ||
           names.moduleSections.count({std::u16string(kCommon), sectionName}) != 0;
}

std::vector<std::u16string> ThemeSchema::SectionNames(std::u16string_view subFolder) const {
    std::vector<std::u16string> names;
    std::set<std::u16string> seen;
    for (const SchemaModule& module : modules) {
        // The common file may use the sections of every module, while another file may use its own
        // module's and the common module's. This has to agree with KnowsSection, or names would be
        // listed that it does not know.
        const bool reads = IsCommon(subFolder) || NormalizeName(module.name) == kCommon ||
                           NormalizeName(module.name) == NormalizeName(subFolder);
        if (!reads) continue;
        for (const SchemaSection& section : module.sections) AddUnique(names, seen, section.name);
    }
    return names;
}

std::vector<std::u16string> ThemeSchema::KeyNames(std::u16string_view subFolder,
                                                  std::u16string_view section) const {
    const NameIndex& index = Names();
    const std::u16string sectionName = NormalizeName(section);
    std::vector<std::u16string> names;
    std::set<std::u16string> seen;
    for (std::size_t m = 0; m < modules.size(); ++m) {
        const SchemaModule& module = modules[m];
        const bool reads = IsCommon(subFolder) || NormalizeName(module.name) == kCommon ||
                           NormalizeName(module.name) == NormalizeName(subFolder);
        if (!reads) continue;
        // Modules without the section are skipped. Unlike KeyFor, this has no fallback to keys of
        // other sections, so for the common file it lists fewer names than KeyFor would accept.
        const auto found = index.moduleSections.find({NormalizeName(module.name), sectionName});
        if (found == index.moduleSections.end()) continue;
        for (const SchemaKey& key : module.sections[found->second].keys)
            AddUnique(names, seen, key.name);
    }
    return names;
}

ThemeSchema ParseThemeSchema(std::string_view text) {
    AppendingReader reader;
    // The parse is strict, so text after the root value fails as well.
    if (!Json::sax_parse(text.begin(), text.end(), &reader)) Fail("", "is not JSON");
    const Json& json = reader.document;
    if (!json.is_object()) Fail("", "is not a JSON object");
    RefuseRepeatedNames(json, "");
    const Json& format = Member(json, "format", "");
    // A "format" that is not a string compares unequal and gets the same message. It is checked
    // before the version, whose number means something only in this format.
    if (format != kFormatName) Fail("", std::string("\"format\" is not \"") + kFormatName + "\"");
    const Json& version = Member(json, "version", "");
    if (!version.is_number_integer()) Fail("", "\"version\" is not a whole number");
    if (version.get<std::int64_t>() != kThemeSchemaVersion)
        Fail("", "version " + version.dump() + " is not the one this tool reads (" +
                     std::to_string(kThemeSchemaVersion) + ")");
    ThemeSchema schema;
    // The folded names given so far, at each level.
    std::set<std::u16string> modules;
    // The names in "modules" are not passed to RefuseRepeatedNames, because the folded check below
    // already refuses exact repeats; the same goes for "sections" and "keys".
    for (const auto& [moduleName, moduleJson] : ObjectMember(json, "modules", "").items()) {
        const std::string moduleWhere = "module \"" + moduleName + "\"";
        if (!moduleJson.is_object()) Fail(moduleWhere, "is not an object");
        RefuseRepeatedNames(moduleJson, moduleWhere);
        // Stricter than comparing the text: two names that differ in spelling but fold to one are
        // refused, since a lookup could only ever reach the first.
        if (!modules.insert(NormalizeName(Utf16(moduleName))).second)
            Fail(moduleWhere, "is given twice");
        // The reference stays good because only the lists inside this module grow until the next
        // one is added.
        SchemaModule& module = schema.modules.emplace_back();
        module.name = Utf16(moduleName);
        std::set<std::u16string> sections;
        for (const auto& [sectionName, sectionJson] :
             ObjectMember(moduleJson, "sections", moduleWhere).items()) {
            const std::string sectionWhere = moduleWhere + " [" + sectionName + "]";
            if (!sectionJson.is_object()) Fail(sectionWhere, "is not an object");
            RefuseRepeatedNames(sectionJson, sectionWhere);
            if (!sections.insert(NormalizeName(Utf16(sectionName))).second)
                Fail(sectionWhere, "is given twice");
            SchemaSection& section = module.sections.emplace_back();
            section.name = Utf16(sectionName);
            std::set<std::u16string> keys;
            for (const auto& [keyName, keyJson] :
                 ObjectMember(sectionJson, "keys", sectionWhere).items()) {
                const std::string keyWhere = sectionWhere + " " + keyName;
                if (!keys.insert(NormalizeName(Utf16(keyName))).second)
                    Fail(keyWhere, "is given twice");
                // The key goes in first, so that size() - 1 below is its own position: for the
                // third key, 2.
                section.keys.push_back(ParseKey(keyName, keyJson, keyWhere));
                if (std::vector<std::u16string> values = ParseValues(keyJson, keyWhere);
                    !values.empty())
                    section.offeredValues.emplace_back(section.keys.size() - 1, std::move(values));
            }
        }
    }
    schema.contrast = ParseContrast(json);
    return schema;
}

// Writes members in the order of the lists, with each inner writer closed before its outer one
// goes on. The parser refuses names that fold to the same one, so lists with such names give text
// it does not take back.
std::string ThemeSchemaJson(const ThemeSchema& schema) {
    std::string text;
    ObjectText json(text, 0);
    AppendQuoted(json.Member("format"), kFormatName);
    json.Member("version") += std::to_string(kThemeSchemaVersion);
    ObjectText modules = json.Object("modules");
    for (const SchemaModule& module : schema.modules) {
        ObjectText moduleJson = modules.Object(platform::EncodeUtf8(module.name));
        ObjectText sections = moduleJson.Object("sections");
        for (const SchemaSection& section : module.sections) {
            ObjectText sectionJson = sections.Object(platform::EncodeUtf8(section.name));
            ObjectText keys = sectionJson.Object("keys");
            // A cursor over offeredValues that moves only on a match, which needs their positions
            // in rising order. With values at keys 0 and 3, it passes the first at key 0 and waits
            // on the second through keys 1 and 2.
            std::size_t offered = 0;
            for (std::size_t index = 0; index < section.keys.size(); ++index) {
                const bool hasValues = offered < section.offeredValues.size() &&
                                       section.offeredValues[offered].first == index;
                WriteKey(keys, section.keys[index],
                         hasValues ? &section.offeredValues[offered++].second : nullptr);
            }
            keys.Close();
            sectionJson.Close();
        }
        sections.Close();
        moduleJson.Close();
    }
    modules.Close();
    WriteContrast(json, schema.contrast, text);
    json.Close();
    text += '\n';
    return text;
}

// Works in two passes: the first collects names and evidence from each theme's files, the second
// settles each key's kind, whether it is required and its lower bound. Upper bounds, offered
// values and contrast pairs are not inferred.
ThemeSchema InferThemeSchema(const std::vector<ThemeFolder>& themes) {
    ThemeSchema schema;
    // By folded name, within the module and section found so far; each key of many themes and
    // files is one entry.
    using KeyPath = std::tuple<std::size_t, std::size_t, std::u16string>;
    std::map<KeyPath, KeyEvidence> evidence;
    std::map<std::u16string, std::size_t> moduleAt;
    std::map<std::pair<std::size_t, std::u16string>, std::size_t> sectionAt;
    for (std::size_t themeIndex = 0; themeIndex < themes.size(); ++themeIndex) {
        const ThemeFolder& theme = themes[themeIndex];
        // The common file is read before the modules' own, so within a theme its keys are met
        // first.
        std::vector<std::u16string> parts{std::u16string(kCommon)};
        for (const std::u16string& module : ModuleFolders(theme)) parts.push_back(module);
        for (const std::u16string& part : parts) {
            const std::filesystem::path file(
                platform::NativePath(JoinPath({theme.folder, part, u"skin.ini"})));
            const SkinFile read = ReadSkinFile(file);
            // A file without a document adds nothing, so the theme counts as giving no value to
            // that module's keys, and none of them can come out as required.
            if (!read.document) continue;
            const ProfileDocument& document = *read.document;
            const std::size_t moduleIndex =
                FindOrAdd(schema.modules, moduleAt, NormalizeName(part), part);
            // The sections a read reaches: the first of repeated ones, no lines before a header.
            for (std::size_t index = 0; index < document.SectionCount(); ++index) {
                const ProfileDocument::Section& scanned = document.SectionAt(index);
                if (scanned.line == 0) continue;
                const std::u16string_view sectionName = document.SectionName(index);
                // Fetched through the index because schema.modules may have grown, and moved its
                // items, for this file; it does not grow again until the next one.
                std::vector<SchemaSection>& sections = schema.modules[moduleIndex].sections;
                const std::size_t sectionIndex =
                    FindOrAdd(sections, sectionAt,
                              std::pair(moduleIndex, NormalizeName(sectionName)), sectionName);
                std::vector<SchemaKey>& keys = sections[sectionIndex].keys;
                for (const ProfileDocument::Entry& line : document.EntriesOf(scanned)) {
                    const IniEntry entry = ReadEntry(line.text);
                    if (entry.first.empty()) continue;
                    const auto [found, added] = evidence.try_emplace(
                        KeyPath{moduleIndex, sectionIndex, NormalizeName(entry.first)});
                    KeyEvidence& seen = found->second;
                    if (added) {
                        // Taken before the key is added, so it is the position the key is about to
                        // get.
                        seen.at = keys.size();
                        keys.emplace_back().name = std::u16string(entry.first);
                    }
                    // An empty value makes the key known but says nothing about its kind and does
                    // not count towards being required.
                    if (entry.second.empty()) continue;
                    const ValueKind kind = InferKind(entry.first, entry.second);
                    seen.kinds |= KindBit(kind);
                    if ((kind == ValueKind::integer || kind == ValueKind::rectangle) &&
                        ReadInteger(entry.second).read < 0)
                        seen.negative = true;
                    // Counts themes and not values: a key met twice in the first theme sets the
                    // marker to 1 the first time, and the second time finds it at 1 and adds
                    // nothing.
                    if (seen.lastThemeWithValue != themeIndex + 1) {
                        seen.lastThemeWithValue = themeIndex + 1;
                        ++seen.themesWithValue;
                    }
                }
            }
        }
    }
    const unsigned numbers = KindBit(ValueKind::integer) | KindBit(ValueKind::rectangle);
    // The map's order does not matter here, as each entry leads back to its key through the two
    // positions in its path and seen.at.
    for (const auto& [path, seen] : evidence) {
        SchemaKey& key =
            schema.modules[std::get<0>(path)].sections[std::get<1>(path)].keys[seen.at];
        // Sets a kind only when all non-empty values agreed on it. With no values or with mixed
        // ones, the key keeps the kind a new SchemaKey starts with.
        for (const ValueKind kind : {ValueKind::colour, ValueKind::integer, ValueKind::rectangle,
                                     ValueKind::file, ValueKind::text})
            if (seen.kinds == KindBit(kind)) key.kind = kind;
        // Integers mixed with rectangles and nothing else are the one mixture that gets a kind of
        // its own.
        if (seen.kinds == numbers) key.kind = ValueKind::integer;
        // With three reference themes, a key that has a value in all three is required; with a
        // value in two, or left empty in one, it is not.
        key.required = !themes.empty() && seen.themesWithValue == themes.size();
        if ((key.kind == ValueKind::integer || key.kind == ValueKind::rectangle) && !seen.negative)
            key.min = 0;
    }
    return schema;
}

}  // namespace veneerkit::tool
