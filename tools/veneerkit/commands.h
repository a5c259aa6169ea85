// The tool's subcommands. Each prints its answer (text, or JSON with json set) and returns the
// exit status; failures are thrown as ToolError.
#pragma once

#include <optional>
#include <string>

namespace veneerkit::tool {

struct OutputStyle {
    bool json = false;
};

int RunThemes(const OutputStyle& style);
int RunCurrent(const OutputStyle& style);
// Refuses a name that no installed theme bears unless force is set.
int RunUse(const OutputStyle& style, const std::u16string& displayName, bool force);

struct OptionQuery {
    std::u16string module;
    std::u16string section;
    std::u16string key;
    bool useCommon = false;
};

int RunGet(const OutputStyle& style, const OptionQuery& query);
int RunKeys(const OutputStyle& style, const OptionQuery& query);
int RunFile(const OutputStyle& style, const OptionQuery& query);
int RunInt(const OutputStyle& style, const OptionQuery& query);
int RunRect(const OutputStyle& style, const OptionQuery& query);
int RunColor(const OutputStyle& style, const OptionQuery& query);

int RunDump(const OutputStyle& style, const std::u16string& module);

// Lints the named theme (display name or sub-folder name), or every theme folder.
int RunLint(const OutputStyle& style, const std::optional<std::u16string>& theme);

struct PreviewRequest {
    std::optional<std::u16string> theme;  // display or folder name; the selected theme when not set
    bool all = false;                     // every theme folder side by side instead
    std::string output;                   // the HTML file to write, UTF-8
};

// Writes the preview page of a theme, or of every theme side by side.
int RunPreview(const OutputStyle& style, const PreviewRequest& request);

// A new theme in the skins folder, from the template or from an installed theme.
int RunNew(const OutputStyle& style, const std::u16string& displayName,
           const std::optional<std::u16string>& from);

struct PackRequest {
    std::u16string theme;  // display or folder name
    std::string output;    // the package to write, UTF-8
    bool force = false;    // pack in spite of lint findings
};

int RunPack(const OutputStyle& style, const PackRequest& request);
// Installs the package (a UTF-8 path); replace lets it take the place of the theme of its name.
int RunInstall(const OutputStyle& style, const std::string& package, bool replace);
int RunRemove(const OutputStyle& style, const std::u16string& theme);

}  // namespace veneerkit::tool
