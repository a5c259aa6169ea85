#include <algorithm>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "commands.h"
#include "console_output.h"
#include "platform/platform.h"
#include "theme/theme_catalogue.h"
#include "theme_lint.h"
#include "tool_error.h"
#include "utf8_text.h"

namespace veneerkit::tool {

namespace {

std::u16string WithoutTrailingSeparator(std::u16string folder) {
    if (!folder.empty() && folder.back() == platform::PathSeparator()) folder.pop_back();
    return folder;
}

std::u16string LastSegment(const std::u16string& folder) {
    const auto separator = folder.rfind(platform::PathSeparator());
    return separator == std::u16string::npos ? folder : folder.substr(separator + 1);
}

// (folder, sub-folder name) of each theme to lint.
std::vector<std::pair<std::u16string, std::u16string>> ThemesToLint(const std::optional<std::u16string>& theme) {
    const std::u16string skins = GetSkinsFolder();
    std::vector<std::pair<std::u16string, std::u16string>> themes;
    if (theme) {
        SkinContext context;
        if (ThemeExists(context, *theme) != 0) {
            const std::u16string folder = WithoutTrailingSeparator(GetThemeFolder(context, *theme));
            themes.emplace_back(folder, LastSegment(folder));
        } else if (!theme->empty() && theme->find_first_of(u"\\/") == std::u16string::npos &&
                   *theme != u"." && *theme != u".." && platform::IsDirectory(skins + *theme)) {
            themes.emplace_back(skins + *theme, *theme);
        } else {
            throw ToolError(kExitUsage, "no theme and no theme folder is named " + Quoted(*theme) + " in " +
                                            Quoted(skins));
        }
        return themes;
    }
    const auto entries = platform::ListFolder(skins);
    if (!entries) throw ToolError(kExitUsage, "cannot read the skins folder " + Quoted(skins));
    for (const std::u16string& entry : *entries) {
        if (entry == u"." || entry == u"..") continue;
        if (platform::IsDirectory(skins + entry + platform::PathSeparator() + u"common"))
            themes.emplace_back(skins + entry, entry);
    }
    return themes;
}

}  // namespace

int RunLint(const OutputStyle& style, const std::optional<std::u16string>& theme) {
    std::vector<LintFinding> findings;
    std::size_t files = 0;
    const auto themes = ThemesToLint(theme);
    Json linted = Json::array();
    for (const auto& [folder, name] : themes) {
        files += LintTheme(folder, name, findings);
        linted.push_back(platform::EncodeUtf8(name));
    }
    std::stable_sort(findings.begin(), findings.end(), [](const LintFinding& a, const LintFinding& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    if (style.json) {
        Json list = Json::array();
        for (const LintFinding& finding : findings)
            list.push_back({{"file", platform::EncodeUtf8(finding.file)},
                            {"line", finding.line},
                            {"kind", finding.kind},
                            {"message", finding.message}});
        PrintJson({{"themes", linted}, {"files", files}, {"findings", list}});
    } else {
        for (const LintFinding& finding : findings) {
            const std::string line = finding.line == 0 ? "" : ":" + std::to_string(finding.line);
            PrintLine(platform::EncodeUtf8(finding.file) + line + ": " + finding.message + " [" + finding.kind + "]");
        }
        PrintLine(std::to_string(themes.size()) + " theme(s), " + std::to_string(files) + " skin file(s), " +
                  std::to_string(findings.size()) + " finding(s)");
    }
    return findings.empty() ? 0 : kExitNegative;
}

}  // namespace veneerkit::tool
