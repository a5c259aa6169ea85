#include "checks/theme_lint.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "checks/lint_allowances.h"
#include "checks/skin_file_scan.h"
#include "checks/value_kind.h"
#include "platform/platform.h"
#include "skin/theme_relative_path.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// The units of a display name that the library reads; the rest is cut off.
constexpr std::size_t kReadableDescriptionUnits = 259;

class ThemeLinter {
public:
    ThemeLinter(ThemeFolder theme, LintReport& report)
        : theme_(std::move(theme)), findings_(report.findings), report_(report) {}

    // The number of skin files read.
    std::size_t Run() {
        std::size_t files = 0;
        if (!platform::PathExists(JoinPath({theme_.folder, u"common", u"skin.ini"}))) {
            Add(LintFileName(theme_, u"common"), 0, 0, "common-file-missing",
                "the common skin file is missing, so the theme is not listed");
        } else {
            files += LintFile(u"common");
        }
        for (const std::u16string& module : ModuleFolders(theme_)) files += LintFile(module);
        return files;
    }

private:
    std::size_t LintFile(const std::u16string& subFolder) {
        file_ = LintFileName(theme_, subFolder);
        subFolder_ = subFolder;
        const std::u16string path =
            platform::NativePath(JoinPath({theme_.folder, subFolder, u"skin.ini"}));
        const SkinFileScan scan = ScanSkinFile(std::filesystem::path(path));
        if (scan.refusal) {
            Add(file_, 0, 0, "unreadable-file", "cannot be read: " + scan.refusal->reason);
            return 1;
        }
        const ScannedSkinFile& scanned = *scan.file;
        const std::size_t first = findings_.size();
        CheckRepeatedSections(scanned);
        for (const ScannedSection& section : scanned.sections) {
            CheckRepeatedKeys(section);
            for (const ScannedEntry& entry : section.entries) CheckValue(section, entry);
        }
        if (FoldAsciiCase(subFolder) == u"common") CheckDescription(scanned);
        report_.allowed += RemoveAllowed(findings_, first, ReadAllowances(scanned.comments));
        return 1;
    }

    void CheckRepeatedSections(const ScannedSkinFile& file) {
        std::map<std::u16string, std::size_t> firstLines;
        for (const ScannedSection& section : file.sections) {
            if (section.line == 0 || section.name.empty()) continue;
            const auto [first, inserted] =
                firstLines.try_emplace(FoldAsciiCase(section.name), section.line);
            if (!inserted)
                Add(file_, section.line, section.column, "repeated-section",
                    "section [" + platform::EncodeUtf8(section.name) +
                        "] repeats the one at line " + std::to_string(first->second) +
                        "; its keys are never read");
        }
    }

    void CheckRepeatedKeys(const ScannedSection& section) {
        std::map<std::u16string, const ScannedEntry*> firstEntries;
        for (const ScannedEntry& entry : section.entries) {
            if (entry.key.empty()) continue;
            const auto [first, inserted] =
                firstEntries.try_emplace(FoldAsciiCase(entry.key), &entry);
            if (inserted) continue;
            const ScannedEntry& earlier = *first->second;
            const std::string where = " at line " + std::to_string(earlier.line);
            if (earlier.key == entry.key)
                Add(file_, entry.line, entry.keyColumn, "repeated-key",
                    Place(section, entry) + " repeats the key" + where);
            else
                Add(file_, entry.line, entry.keyColumn, "key-case",
                    Place(section, entry) + " differs only in case from " + Quoted(earlier.key) +
                        where);
        }
    }

    void CheckValue(const ScannedSection& section, const ScannedEntry& entry) {
        const std::u16string& value = entry.value;
        if (value.empty()) return;
        if (FoldAsciiCase(section.name) == u"skin" && FoldAsciiCase(entry.key) == u"description")
            return;
        if (LooksLikeColour(entry.key, value)) {
            if (!IsWellFormedColour(value))
                Add(file_, entry.line, entry.valueColumn, "bad-colour",
                    Place(section, entry) + " = " + Quoted(value) +
                        " is not a colour (\"#RRGGBB\" or \"r,g,b\" with numbers 0-255)");
            return;
        }
        if (!LooksLikeFilePath(value)) return;
        if (!StaysInsideTheme(subFolder_, value)) {
            Add(file_, entry.line, entry.valueColumn, "outside-theme",
                Place(section, entry) + " = " + Quoted(value) + " leaves the theme folder");
            return;
        }
        const std::u16string target = platform::NativePath(JoinPath({theme_.folder, subFolder_}) +
                                                           platform::PathSeparator() + value);
        // What the host is given: the library answers only files inside the theme on disk too.
        if (platform::FindFileInside(theme_.folder, target)) return;
        if (platform::PathExists(target))
            Add(file_, entry.line, entry.valueColumn, "refused-file",
                Place(section, entry) + " = " + Quoted(value) +
                    " names a link out of the theme, a device or a special file; the host gets the "
                    "default");
        else
            Add(file_, entry.line, entry.valueColumn, "missing-file",
                Place(section, entry) + " = " + Quoted(value) +
                    " names a file that does not exist");
    }

    void CheckDescription(const ScannedSkinFile& file) {
        // The single-value read takes the first [Skin] section and its first Description.
        const auto skin =
            std::find_if(file.sections.begin(), file.sections.end(), [](const ScannedSection& s) {
                return s.line != 0 && FoldAsciiCase(s.name) == u"skin";
            });
        if (skin == file.sections.end()) {
            Add(file_, 1, 1, "description-missing",
                "no [Skin] section with a Description, so the theme is not listed");
            return;
        }
        const auto description = std::find_if(
            skin->entries.begin(), skin->entries.end(),
            [](const ScannedEntry& e) { return FoldAsciiCase(e.key) == u"description"; });
        if (description == skin->entries.end()) {
            Add(file_, skin->line, skin->column, "description-missing",
                "[Skin] has no Description, so the theme is not listed");
            return;
        }
        const std::u16string& text = description->readValue;
        std::u16string_view read = std::u16string_view(text).substr(0, kReadableDescriptionUnits);
        read = read.substr(0, read.find(u';'));
        const auto first = read.find_first_not_of(u' ');
        if (first == std::u16string_view::npos) {
            Add(file_, description->line, description->valueColumn, "description-empty",
                "Description is empty, so the theme is not listed");
        } else if (text.size() > kReadableDescriptionUnits) {
            Add(file_, description->line, description->valueColumn, "description-too-long",
                "Description is " + std::to_string(text.size()) + " units long; only the first " +
                    std::to_string(kReadableDescriptionUnits) + " are read");
        }
    }

    static std::string Place(const ScannedSection& section, const ScannedEntry& entry) {
        return "[" + platform::EncodeUtf8(section.name) + "] " + platform::EncodeUtf8(entry.key);
    }

    void Add(const std::u16string& file, std::size_t line, std::size_t column, const char* rule,
             std::string message) {
        findings_.push_back(MakeFinding(file, line, column, rule, std::move(message)));
    }

    ThemeFolder theme_;
    std::vector<LintFinding>& findings_;
    LintReport& report_;
    std::u16string file_;
    std::u16string subFolder_;
};

}  // namespace

void LintTheme(const ThemeFolder& theme, LintReport& report) {
    report.files += ThemeLinter(theme, report).Run();
}

void SortFindings(std::vector<LintFinding>& findings) {
    std::stable_sort(findings.begin(), findings.end(),
                     [](const LintFinding& a, const LintFinding& b) {
                         if (a.file != b.file) return a.file < b.file;
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
}

std::u16string LintFileName(const ThemeFolder& theme, std::u16string_view subFolder) {
    return JoinPath({theme.name, subFolder, u"skin.ini"});
}

}  // namespace veneerkit::tool
