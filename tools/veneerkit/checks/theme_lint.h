// The faults lint finds in a theme's folders and skin files, each with its file, line and column.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "checks/lint_rules.h"
#include "checks/schema_basis.h"
#include "checks/skin_file.h"
#include "checks/theme_schema.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

struct LintReport {
    std::size_t files = 0;  // skin files read
    std::vector<LintFinding> findings;
    std::size_t allowed = 0;  // findings left out by a "; veneerkit-lint: allow RULE" comment
};

// Where a lint's findings go as it finds them.
class FindingSink {
public:
    virtual ~FindingSink() = default;
    virtual void Add(const LintFinding& finding) = 0;
};

// A lint of themes that hands on its findings in the order SortFindings gives, one skin file's at
// a time, so that what it holds is one file and its findings, however many the themes have.
class ThemesLint {
public:
    // Finds the themes' skin files. folderFindings (what ListSkinsFolder says of the skins folder)
    // join the themes' findings in their place; each theme is checked against what schemas gives
    // for it too, which must outlive the lint.
    ThemesLint(const std::vector<ThemeFolder>& themes, SchemaBasis& schemas,
               std::vector<LintFinding> folderFindings = {});
    // Against one schema, when given.
    ThemesLint(const std::vector<ThemeFolder>& themes, const ThemeSchema* schema,
               std::vector<LintFinding> folderFindings = {});
    ThemesLint(const ThemesLint&) = delete;
    ThemesLint& operator=(const ThemesLint&) = delete;
    ~ThemesLint();

    // The skin files Run reads.
    std::size_t FileCount() const;
    // Reads each file and gives sink its findings; the number of findings left out by a comment.
    std::size_t Run(FindingSink& sink);

private:
    void Prepare(const std::vector<ThemeFolder>& themes, SchemaBasis& schemas,
                 std::vector<LintFinding> folderFindings);

    struct Plan;
    std::unique_ptr<Plan> plan_;
};

// What lint finds in one skin file of a theme (of subFolder) and says of it, with the edited
// files read in place of their own: its text's findings, its name's, and the schema's on what the
// module gets with the common file's help. Sorted, the allowed ones left out.
std::vector<LintFinding> LintThemeFile(const ThemeFolder& theme, std::u16string_view subFolder,
                                       const EditedSkinFiles& edited, const ThemeSchema* schema);

// Adds the theme's findings to report, sorted; with a schema, its checks too.
void LintTheme(const ThemeFolder& theme, LintReport& report, const ThemeSchema* schema = nullptr);
void LintTheme(const ThemeFolder& theme, LintReport& report, SchemaBasis& schemas);
// By file, line and column; findings at the same place keep their order.
void SortFindings(std::vector<LintFinding>& findings);
// The name lint gives the skin file of a theme's sub-folder.
std::u16string LintFileName(const ThemeFolder& theme, std::u16string_view subFolder);

}  // namespace veneerkit::tool
