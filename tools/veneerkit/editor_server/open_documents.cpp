/*
 * Keeps the editor's open texts in a map by URI and answers questions about a theme as if those
 * texts were already saved. Opening a document finds where its path stands in a skins folder and
 * takes over the encoding of the file on disk; later texts go through SetText. Lookups by theme go
 * over the open documents first, and FileOf falls back to disk. Schemas are read on first request,
 * cached by file, and dropped when the last placed document that uses them closes. Pointers handed
 * out point into these maps, so they last only until the matching Close.
 */
#include "editor_server/open_documents.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "ini/profile_document.h"
#include "platform/utf8_text.h"
#include "skin/normalize_name.h"
#include "theme_files/theme_file_reader.h"

namespace veneerkit::tool {

namespace {

// Compared with what NormalizeName returns, so it has to be written in that normalized form.
constexpr std::u16string_view kCommon = u"common";

// Makes two spellings of one path comparable: relative paths are taken from the current folder,
// and "." and ".." are folded by text alone. The file need not exist, and links are not followed.
std::filesystem::path Normal(const std::u16string& path) {
    std::error_code error;
    std::filesystem::path full = std::filesystem::absolute(std::filesystem::path(path), error);
    // Without a current folder to start from, the path is compared as it was given.
    if (error) full = std::filesystem::path(path);
    return full.lexically_normal();
}

// A path such as "/skins/" has an empty file name and would not equal "/skins", which is what
// parent_path gives for a theme folder.
std::filesystem::path WithoutTrailingSeparator(const std::filesystem::path& path) {
    return path.has_filename() ? path : path.parent_path();
}

// Adds one UTF-16 unit as two bytes: U+FEFF becomes FF FE in little-endian order and FE FF in
// big-endian order.
void AppendUnit(std::string& bytes, char16_t unit, bool bigEndian) {
    const char low = static_cast<char>(unit & 0xff);
    const char high = static_cast<char>(unit >> 8);
    bytes += bigEndian ? high : low;
    bytes += bigEndian ? low : high;
}

}  // namespace

bool SkinFilePlace::common() const {
    return NormalizeName(subFolder) == kCommon;
}

// Works upwards from the file by name alone: "/skins/Blue/Button/skin.ini" gives the sub-folder
// "Button", the theme "Blue" and the skins folder "/skins". Nothing here looks at the disk for
// these folders.
std::optional<SkinFilePlace> PlaceOfSkinFile(const std::u16string& path,
                                             const std::optional<std::u16string>& skinsFolder) {
    const std::filesystem::path file = Normal(path);
    if (NormalizeName(file.filename().u16string()) != u"skin.ini") return std::nullopt;
    const std::filesystem::path sub = file.parent_path();
    const std::filesystem::path theme = sub.parent_path();
    const std::filesystem::path skins = theme.parent_path();
    // At a root, parent_path returns the root itself, so a path with too few folders shows up as a
    // missing name or as a parent equal to its child.
    if (!sub.has_filename() || !theme.has_filename() || skins.empty() || skins == theme)
        return std::nullopt;
    if (skinsFolder && WithoutTrailingSeparator(Normal(*skinsFolder)) != skins) return std::nullopt;
    SkinFilePlace place;
    place.skinsFolder = skins.u16string();
    place.theme = ThemeFolder{theme.u16string(), theme.filename().u16string()};
    place.subFolder = sub.filename().u16string();
    return place;
}

// The reference stays good while other documents open and close, since map entries do not move;
// closing this URI ends it.
OpenDocument& OpenDocuments::Open(const std::string& uri, std::u16string text) {
    OpenDocument& document = documents_[uri];
    // A URI opened again starts afresh, so no place, encoding or size flag is left from the
    // earlier opening.
    document = OpenDocument{};
    document.uri = uri;
    if (const auto path = PathOfFileUri(uri)) {
        document.path = *path;
        document.place = PlaceOfSkinFile(*path, skinsFolder_);
    }
    if (document.place) {
        // Only the encoding is taken from the saved file; the text is the editor's. When the file
        // gives no document, the default encoding stays.
        const SkinFile saved = ReadSkinFile(std::filesystem::path(document.path));
        if (saved.document) document.encoding = saved.document->encoding();
    }
    SetText(document, std::move(text));
    return document;
}

// An unknown URI is ignored. For a placed document the schema may go as well, so that a later
// request reads the schema file again.
void OpenDocuments::Close(const std::string& uri) {
    const auto closed = documents_.find(uri);
    if (closed == documents_.end()) return;
    // Taken out before the erase, because the entry is gone by the time the schema's file name is
    // worked out.
    const std::optional<SkinFilePlace> place = std::move(closed->second.place);
    documents_.erase(closed);
    if (!place) return;
    // A schema is held while a document of its skins folder is open.
    const std::u16string schema = SchemaFileOf(*place);
    // With one schema file set for all folders, every placed document gives the same name, so the
    // schema stays until the last of them closes.
    for (const auto& [other, document] : documents_)
        if (document.place && SchemaFileOf(*document.place) == schema) return;
    schemas_.erase(schema);
}

OpenDocument* OpenDocuments::Find(const std::string& uri) {
    const auto found = documents_.find(uri);
    return found == documents_.end() ? nullptr : &found->second;
}

// Sets the flag and the text together: an oversized text is stored as empty, so readers must check
// tooLarge to tell it from a document that is really empty.
void OpenDocuments::SetText(OpenDocument& document, std::u16string text) {
    document.tooLarge = text.size() > kDocumentUnitsLimit;
    document.text = DocumentText(document.tooLarge ? std::u16string() : std::move(text));
}

// The document is left out by its address, so it has to be the stored one and not a copy. A
// document without a place has no theme and gets an empty list.
std::vector<OpenDocument*> OpenDocuments::OthersOfTheme(const OpenDocument& document) {
    std::vector<OpenDocument*> others;
    if (!document.place) return others;
    for (auto& [uri, other] : documents_)
        if (&other != &document && other.place &&
            other.place->theme.folder == document.place->theme.folder)
            others.push_back(&other);
    return others;
}

// Keyed by normalized sub-folder; if two URIs name the same skin file, the one later in URI order
// wins.
EditedSkinFiles OpenDocuments::EditedFiles(const ThemeFolder& theme) const {
    EditedSkinFiles edited;
    for (const auto& [uri, document] : documents_) {
        if (!document.place || document.place->theme.folder != theme.folder) continue;
        // A text over the limit stands for a file too large to read.
        edited[NormalizeName(document.place->subFolder)] =
            document.tooLarge ? std::string(kSkinFileLimit + 1, ' ')
                              : EncodedText(document.text.text(), document.encoding);
    }
    return edited;
}

// An open document over the limit is passed over here, since its text was not kept, and the file
// on disk is read.
SkinFile OpenDocuments::FileOf(const ThemeFolder& theme, std::u16string_view subFolder) const {
    const std::u16string folded = NormalizeName(subFolder);
    for (const auto& [uri, document] : documents_)
        if (document.place && document.place->theme.folder == theme.folder &&
            NormalizeName(document.place->subFolder) == folded && !document.tooLarge)
            return SkinFileOfBytes(EncodedText(document.text.text(), document.encoding));
    return ReadSkinFile(std::filesystem::path(PathOf(theme, subFolder)));
}

// Compares normalized paths, not URIs, because one file can be written as a URI in several ways
// and the editor must get back the one it used.
std::string OpenDocuments::UriOf(const std::u16string& path) const {
    const std::filesystem::path normal = Normal(path);
    for (const auto& [uri, document] : documents_)
        if (!document.path.empty() && Normal(document.path) == normal) return uri;
    return FileUriOf(normal.u16string());
}

std::u16string OpenDocuments::PathOf(const ThemeFolder& theme, std::u16string_view subFolder) {
    const std::filesystem::path folder = std::filesystem::path(theme.folder) / subFolder;
    // As spelt on disk, the name the library opens in any case.
    std::error_code error;
    // A folder that cannot be opened gives an empty listing through the error code, so the plain
    // "skin.ini" path below is returned.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (NormalizeName(entry.path().filename().u16string()) == u"skin.ini")
            return entry.path().u16string();
    return (folder / u"skin.ini").u16string();
}

// Also the key of the schema cache, so SchemaOf and Close must both get the name from here.
std::u16string OpenDocuments::SchemaFileOf(const SkinFilePlace& place) const {
    return schemaFile_
               ? *schemaFile_
               : (std::filesystem::path(place.skinsFolder) / kThemeSchemaFileName).u16string();
}

// The pointer belongs to the cache and lasts until Close drops the entry. A null result with an
// empty problem means that the folder simply has no schema.
const ThemeSchema* OpenDocuments::SchemaOf(const SkinFilePlace& place, std::string& problem) {
    const std::u16string file = SchemaFileOf(place);
    auto [at, added] = schemas_.try_emplace(file);
    LoadedSchema& loaded = at->second;
    // Only the first request reads the file. A failure is cached too, so its problem is repeated
    // without another read.
    if (added) {
        const ThemeFileBytes read = ReadThemeFile(std::filesystem::path(file), kThemeSchemaLimit);
        std::error_code error;
        if (read.refusal) {
            // A skins folder need not have a schema.
            if (schemaFile_ || std::filesystem::exists(std::filesystem::path(file), error))
                loaded.problem = "cannot read the theme schema " + platform::EncodeUtf8(file) +
                                 ": " + read.refusal->reason;
        } else {
            // A schema that does not parse becomes a problem text, and the schema pointer stays
            // null.
            try {
                loaded.schema = std::make_unique<ThemeSchema>(ParseThemeSchema(read.bytes));
            } catch (const SchemaError& refused) {
                loaded.problem =
                    "the theme schema " + platform::EncodeUtf8(file) + " " + refused.what();
            }
        }
    }
    problem = loaded.problem;
    return loaded.schema.get();
}

// For u"A", little-endian UTF-16 gives FF FE 41 00 and big-endian gives FE FF 00 41.
std::string EncodedText(std::u16string_view text, ProfileEncoding encoding) {
    // A text that already starts with the byte order mark must not get a second one, which would
    // be read as part of the first line.
    const bool marked = !text.empty() && text.front() == u'\uFEFF';
    switch (encoding) {
        case ProfileEncoding::utf16LittleEndianBom:
        case ProfileEncoding::utf16BigEndianBom: {
            const bool bigEndian = encoding == ProfileEncoding::utf16BigEndianBom;
            std::string bytes;
            // Two bytes for each unit, and two more for a mark that may be added.
            bytes.reserve(2 * text.size() + 2);
            if (!marked) AppendUnit(bytes, u'\uFEFF', bigEndian);
            for (const char16_t unit : text) AppendUnit(bytes, unit, bigEndian);
            return bytes;
        }
        case ProfileEncoding::utf8Bom:
            return (marked ? "" : "\xEF\xBB\xBF") + platform::EncodeUtf8(text);
        // No mark is added in this case, and the text goes out as UTF-8.
        case ProfileEncoding::ansiCodePage:
            break;
    }
    return platform::EncodeUtf8(text);
}

}  // namespace veneerkit::tool
