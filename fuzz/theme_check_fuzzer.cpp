// The tool's theme checks over a fuzzed theme: lint, without and with a theme schema, and the
// preview page, whose markup no text of the theme may enter. The theme is its common skin.ini,
// one module's skin.ini and a few small files beside the module's file, which the skin files may
// name.
//
// Input: the common skin.ini, a line "--8<--", the module's skin.ini, then for each file another
// "--8<--" line, the file's path below the module folder on a line of its own, and its bytes.
// Every "<" and '"' of the skin files is written followed by "vk", so that one reaching the page
// unescaped shows as "<vk" or '"vk', which the page's own markup never holds. No other "vk" is
// left in them (a "v" or "V" becomes "w"), lest a value that begins so read as one.
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "checks/schema_basis.h"
#include "checks/theme_lint.h"
#include "checks/theme_schema.h"
#include "fuzz_input_file.h"
#include "pages/preview_page.h"
#include "pages/theme_image.h"
#include "theme/theme_catalogue.h"

namespace {

constexpr std::string_view kCut = "\n--8<--\n";
// A host with a module "main" that reads a key of every kind, some required.
constexpr std::string_view kSchema = R"({"format": "veneerkit-theme-schema", "version": 1,
  "modules": {"common": {"sections": {"Skin": {"keys": {"Description": {"kind": "text",
  "required": true}}}, "Colors": {"keys": {"Accent": {"kind": "colour"}}}}},
  "main": {"sections": {"Window": {"keys": {"Left": {"kind": "rectangle", "min": 0},
  "Depth": {"kind": "integer", "min": 1, "max": 9}, "Back": {"kind": "colour", "required": true},
  "Image": {"kind": "file"}, "Title": {"kind": "text", "default": "Untitled"}}}}}}})";
constexpr std::size_t kMostFiles = 4;
constexpr std::size_t kMostFileBytes = 256;
constexpr std::size_t kLongestName = 64;

void Check(bool condition) {
    if (!condition) std::abort();
}

std::string_view TakePart(std::string_view& input) {
    const std::size_t cut = input.find(kCut);
    const std::string_view part = input.substr(0, cut);
    input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + kCut.size());
    return part;
}

// A path that stays inside the module folder: letters, digits, ".", "-", "_" and " " in names of
// at most two levels, each at most kLongestName long; nothing where no name is left.
std::string SafeRelativePath(std::string_view line) {
    std::string path;
    std::string name;
    int levels = 0;
    const auto endName = [&] {
        if (!name.empty() && name != "." && name != ".." && levels < 2) {
            path += (path.empty() ? "" : "/") + name;
            ++levels;
        }
        name.clear();
    };
    for (const char unit : line) {
        const unsigned char byte = static_cast<unsigned char>(unit);
        if (unit == '/' || unit == '\\')
            endName();
        else if ((std::isalnum(byte) || unit == '.' || unit == '-' || unit == '_' || unit == ' ') &&
                 name.size() < kLongestName)
            name += unit;
    }
    endName();
    return path;
}

// The skin file's bytes with the marker after each "<" and '"', and no "v" of their own.
std::string Marked(std::string_view text) {
    std::string marked;
    for (const char unit : text) {
        marked += unit == 'v' || unit == 'V' ? 'w' : unit;
        if (unit == '<' || unit == '"') marked += "vk";
    }
    return marked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string skins = veneerkit::fuzz::ScratchFolder() + "/skins";
    static const std::string theme = skins + "/Fuzz";
    std::error_code ignored;
    std::filesystem::remove_all(theme, ignored);

    std::string_view input(reinterpret_cast<const char*>(data), size);
    veneerkit::fuzz::WriteBytes(theme + "/common/skin.ini", Marked(TakePart(input)));
    veneerkit::fuzz::WriteBytes(theme + "/main/skin.ini", Marked(TakePart(input)));
    for (std::size_t files = 0; !input.empty() && files < kMostFiles; ++files) {
        std::string_view part = TakePart(input);
        const std::size_t lineEnd = part.find('\n');
        const std::string path = SafeRelativePath(part.substr(0, lineEnd));
        part = lineEnd == std::string_view::npos ? std::string_view() : part.substr(lineEnd + 1);
        const std::filesystem::path file = theme + "/main/" + path;
        // An earlier file may stand where this one needs a folder, or take its name.
        std::filesystem::create_directories(file.parent_path(), ignored);
        if (path.empty() || ignored || std::filesystem::exists(file, ignored)) continue;
        veneerkit::fuzz::WriteBytes(file.string(), part.substr(0, kMostFileBytes));
    }

    static const bool skinsFolderSet =
        (veneerkit::SetSkinsFolder(std::u16string(skins.begin(), skins.end())), true);
    (void)skinsFolderSet;
    const veneerkit::tool::ThemeFolder folder{std::u16string(theme.begin(), theme.end()), u"Fuzz"};
    // With and without a schema, every finding is of a rule lint documents, at a place.
    static const veneerkit::tool::ThemeSchema schema = veneerkit::tool::ParseThemeSchema(kSchema);
    for (const veneerkit::tool::ThemeSchema* against :
         {static_cast<const veneerkit::tool::ThemeSchema*>(nullptr), &schema}) {
        veneerkit::tool::LintReport report;
        veneerkit::tool::LintTheme(folder, report, against);
        Check(report.files >= 2);
        for (const auto& finding : report.findings) {
            Check(!finding.file.empty() && !finding.kind.empty() && !finding.message.empty());
            Check(finding.file.compare(0, 5, u"Fuzz/") == 0);
            Check(veneerkit::tool::FindLintRule(finding.kind) != nullptr);
            Check((finding.line == 0) == (finding.column == 0));
        }
    }

    veneerkit::tool::ImageEmbedder images;
    veneerkit::tool::SchemaBasis basis(schema, u"theme-schema.json");
    const std::string page = veneerkit::tool::ThemePreviewPage(folder, images, &basis);
    Check(page.find("<vk") == std::string::npos && page.find("\"vk") == std::string::npos);
    return 0;
}
