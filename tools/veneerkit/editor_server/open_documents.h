// The skin files an editor has open, each with its text and where it stands in a skins folder;
// the other files of their themes are read from disk. What it holds is the open documents' text,
// once each, and the schema of each skins folder one of them is in.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/skin_file.h"
#include "checks/theme_schema.h"
#include "editor_server/document_text.h"
#include "editor_server/file_uri.h"
#include "ini/profile_text.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

// Where a skin file stands: its skins folder, its theme and the theme's sub-folder.
struct SkinFilePlace {
    std::u16string skinsFolder;
    ThemeFolder theme;
    std::u16string subFolder;  // as spelt on disk; "common" for the common file

    bool common() const;
};

// The place of a path "SKINS/THEME/SUB/skin.ini" (file name in any case); with skinsFolder, only
// inside that folder.
std::optional<SkinFilePlace> PlaceOfSkinFile(const std::u16string& path,
                                             const std::optional<std::u16string>& skinsFolder);

// A text longer than this (in UTF-16 units) is not kept: no skin file the library reads is.
inline constexpr std::size_t kDocumentUnitsLimit = kSkinFileLimit;

struct OpenDocument {
    std::string uri;
    std::u16string path;
    std::optional<SkinFilePlace> place;  // nothing for a file that is no theme's skin file
    DocumentText text;
    bool tooLarge = false;  // its text is over the limit and is not kept
    // What the file on disk was saved as, so that the text is read as the library would read it
    // once saved in the same encoding.
    ProfileEncoding encoding = ProfileEncoding::ansiCodePage;
};

class OpenDocuments {
public:
    explicit OpenDocuments(std::optional<std::u16string> skinsFolder,
                           std::optional<std::u16string> schemaFile)
        : skinsFolder_(std::move(skinsFolder)), schemaFile_(std::move(schemaFile)) {}

    OpenDocument& Open(const std::string& uri, std::u16string text);
    void Close(const std::string& uri);
    // Nothing for a URI no document is open at.
    OpenDocument* Find(const std::string& uri);
    // Keeps the text unless it is over the limit.
    static void SetText(OpenDocument& document, std::u16string text);

    // The other open documents of the same theme.
    std::vector<OpenDocument*> OthersOfTheme(const OpenDocument& document);
    // The theme's open files, as lint reads them in place of their files.
    EditedSkinFiles EditedFiles(const ThemeFolder& theme) const;
    // A skin file of the theme: the editor's text when it is open, else the file on disk.
    SkinFile FileOf(const ThemeFolder& theme, std::u16string_view subFolder) const;
    // The URI the editor knows a file by when it has it open, else the file's own.
    std::string UriOf(const std::u16string& path) const;
    // The full path of a skin file of the theme.
    static std::u16string PathOf(const ThemeFolder& theme, std::u16string_view subFolder);
    // The skins folder's schema (or --schema's); null when there is none or it cannot be read,
    // with why in problem.
    const ThemeSchema* SchemaOf(const SkinFilePlace& place, std::string& problem);

private:
    std::u16string SchemaFileOf(const SkinFilePlace& place) const;

    std::optional<std::u16string> skinsFolder_;
    std::optional<std::u16string> schemaFile_;
    std::map<std::string, OpenDocument> documents_;
    struct LoadedSchema {
        std::unique_ptr<ThemeSchema> schema;
        std::string problem;
    };
    std::map<std::u16string, LoadedSchema> schemas_;  // by the file they were read from
};

// The bytes the text would have on disk, in the encoding given.
std::string EncodedText(std::u16string_view text, ProfileEncoding encoding);

}  // namespace veneerkit::tool
