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

}  // namespace veneerkit::tool
