#include "checks/theme_lint.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "checks/file_findings.h"
#include "checks/kind_check.h"
#include "checks/lint_allowances.h"
#include "checks/schema_check.h"
#include "checks/skin_file.h"
#include "checks/skin_line_rules.h"
#include "checks/skin_text_rules.h"
#include "checks/theme_folder_rules.h"
#include "checks/value_kind.h"
#include "ini/ini_reader.h"
#include "ini/profile_string.h"
#include "platform/platform.h"
#include "skin/normalize_name.h"
#include "skin/theme_relative_path.h"
#include "theme_files/display_name.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// The units of a display name that the library reads; the rest is cut off.
constexpr std::size_t kReadableDescriptionUnits = 259;

class ThemeLinter {
public:
    ThemeLinter(ThemeFolder theme, LintReport& report, const ThemeSchema* schema)
        : theme_(std::move(theme)), findings_(report.findings), report_(report), schema_(schema) {}

    // The number of skin files read.
    std::size_t Run() {
        std::size_t files = 0;
        const std::size_t first = findings_.size();
        const auto common = CheckNameCase(theme_.folder, u"common", theme_.name, findings_);
        const auto commonFile =
            common ? SkinFileName(*common, JoinPath({theme_.name, *common})) : std::nullopt;
        if (!commonFile) {
            FileFindings(LintFileName(theme_, u"common"), findings_)
                .Add(0, 0, "common-file-missing",
                     "the common skin file is missing, so the theme is not listed");
        } else {
            files += LintFile(*common, *commonFile, true);
        }
        const auto entries = platform::ListFolder(theme_.folder + platform::PathSeparator());
        for (const std::u16string& entry : entries.value_or(std::vector<std::u16string>())) {
            if (entry == u"." || entry == u".." || NormalizeName(entry) == u"common") continue;
            if (!platform::IsDirectory(JoinPath({theme_.folder, entry}))) continue;
            if (const auto file = SkinFileName(entry, JoinPath({theme_.name, entry})))
                files += LintFile(entry, *file, false);
        }
        if (schema_ != nullptr) CheckModulesAgainstSchema(*schema_, theme_, findings_);
        report_.allowed += RemoveAllowed(findings_, first, allowances_);
        return files;
    }

private:
    // The module or common folder's skin file, as it is spelt there.
    std::optional<std::u16string> SkinFileName(const std::u16string& subFolder,
                                               const std::u16string& lintFolder) {
        const std::u16string folder = JoinPath({theme_.folder, subFolder});
        const auto name = FindNameIgnoringCase(folder, u"skin.ini");
        // What the OS does not show as there (Wine, for a FIFO it lists) is no module's file.
        if (!name || !platform::PathExists(JoinPath({folder, *name}))) return std::nullopt;
        return CheckNameCase(folder, u"skin.ini", lintFolder, findings_);
    }

    std::size_t LintFile(const std::u16string& subFolder, const std::u16string& fileName,
                         bool common) {
        subFolder_ = subFolder;
        const std::u16string lintName = JoinPath({theme_.name, subFolder, fileName});
        FileFindings findings(lintName, findings_);
        const std::u16string path =
            platform::NativePath(JoinPath({theme_.folder, subFolder, fileName}));
        const SkinFile file = ReadSkinFile(std::filesystem::path(path));
        if (file.refusal) {
            findings.Add(0, 0, "unreadable-file", "cannot be read: " + file.refusal->reason);
            return 1;
        }
        const ProfileDocument& document = *file.document;
        allowances_[lintName] = ReadAllowances(document);
        if (!CheckSkinText(file, findings)) return 1;
        if (schema_ != nullptr)
            CheckNamesAgainstSchema(*schema_, subFolder, lintName, document, findings_);
        CheckContent(document, common, findings);
        return 1;
    }

    void CheckContent(const ProfileDocument& document, bool common, FileFindings& findings) {
        CheckSkinLines(document, SkinFileRole{common}, findings);
        for (std::size_t index = 0; index < document.SectionCount(); ++index) {
            const std::u16string_view section = document.SectionName(index);
            if (section.empty()) continue;
            for (const ProfileDocument::Entry& entry :
                 document.EntriesOf(document.SectionAt(index)))
                CheckValue(section, entry, findings);
        }
        if (common) CheckDescription(document, findings);
    }

    void CheckValue(std::u16string_view section, const ProfileDocument::Entry& entry,
                    FileFindings& findings) {
        const IniEntry read = ReadEntry(entry.text);
        const std::u16string key(read.first);
        const std::u16string value(read.second);
        if (value.empty()) return;
        if (NormalizeName(section) == u"skin" && NormalizeName(key) == u"description") return;
        const std::string place = Place(section, key);
        const auto report = [&](const std::optional<ValueProblem>& problem) {
            if (problem)
                findings.Add(entry.line, entry.valueColumn, problem->rule,
                             place + " = " + Quoted(value) + " " + problem->message, problem->hint);
        };
        const SchemaKey* declared = schema_ != nullptr
                                        ? schema_->KeyFor(subFolder_, std::u16string(section), key)
                                        : nullptr;
        if (declared != nullptr) {
            if (declared->kind == ValueKind::file)
                CheckFileValue(entry, place, value, findings);
            else
                report(CheckDeclaredValue(*declared, value));
            return;
        }
        // Without a declaration, by what the key and the value look like.
        if (NamedForColour(key) || ReadColour(value).shaped)
            report(CheckColourValue(value));
        else if (LooksLikeFilePath(value))
            CheckFileValue(entry, place, value, findings);
    }

    // What the host is given for a value that names a file.
    void CheckFileValue(const ProfileDocument::Entry& entry, const std::string& place,
                        const std::u16string& value, FileFindings& findings) {
        const std::size_t line = entry.line;
        const std::size_t column = entry.valueColumn;
        if (!StaysInsideTheme(subFolder_, value)) {
            findings.Add(line, column, "outside-theme",
                         place + " = " + Quoted(value) + " leaves the theme folder");
            return;
        }
        const std::u16string target = platform::NativePath(JoinPath({theme_.folder, subFolder_}) +
                                                           platform::PathSeparator() + value);
        // What the host is given: the library answers only files inside the theme on disk too.
        if (platform::FindFileInside(theme_.folder, target)) return;
        if (platform::PathExists(target))
            findings.Add(line, column, "refused-file",
                         place + " = " + Quoted(value) +
                             " names a link out of the theme, a device or a special file; the "
                             "host gets the default");
        else
            findings.Add(line, column, "missing-file",
                         place + " = " + Quoted(value) + " names a file that does not exist");
    }

    void CheckDescription(const ProfileDocument& document, FileFindings& findings) {
        // The theme list reads as GetPrivateProfileStringW does: the first [Skin] section and its
        // first Description.
        const ProfileDocument::Section* skin = document.FindSection(u"Skin");
        if (skin == nullptr) {
            findings.Add(1, 1, "description-missing",
                         "no [Skin] section with a Description, so the theme is not listed");
            return;
        }
        const auto text = FindProfileString(document, u"Skin", u"Description");
        if (!text) {
            findings.Add(skin->line, skin->column, "description-missing",
                         "[Skin] has no Description, so the theme is not listed");
            return;
        }
        std::size_t line = skin->line;
        std::size_t column = skin->column;
        std::u16string_view written;
        for (const ProfileDocument::Entry& entry : document.EntriesOf(*skin)) {
            if (entry.value && EqualsIgnoringAsciiCase(entry.key, u"Description")) {
                line = entry.line;
                column = entry.valueColumn;
                written = *entry.value;
                break;
            }
        }
        IniReader reader;
        const std::u16string& displayName = reader.ReadValue(u"Description", u"Skin", &document);
        if (const std::optional<HiddenCharacter> hidden = FindHiddenCharacter(displayName)) {
            // Where the file has it, the value as read being the written one, trimmed.
            const std::size_t inWritten = written.find(displayName);
            findings.Add(
                line,
                column + (inWritten == std::u16string_view::npos ? 0 : inWritten) + hidden->at,
                "description-hidden-character",
                "Description " + Quoted(displayName) + " " + hidden->message +
                    ", so that it may pass for another theme's name");
        }
        if (displayName.empty()) {
            findings.Add(line, column, "description-empty",
                         "Description is empty, so the theme is not listed");
        } else if (const std::size_t units = DeliverValue(*text, UINT32_MAX).text.size();
                   units > kReadableDescriptionUnits) {
            findings.Add(line, column, "description-too-long",
                         "Description is " + std::to_string(units) +
                             " units long; only the first " +
                             std::to_string(kReadableDescriptionUnits) + " are read");
        }
    }

    static std::string Place(std::u16string_view section, std::u16string_view key) {
        return "[" + platform::EncodeUtf8(section) + "] " + platform::EncodeUtf8(key);
    }

    ThemeFolder theme_;
    std::vector<LintFinding>& findings_;
    LintReport& report_;
    const ThemeSchema* schema_;
    std::map<std::u16string, LintAllowances> allowances_;  // by file
    std::u16string subFolder_;
};

}  // namespace

void LintTheme(const ThemeFolder& theme, LintReport& report, const ThemeSchema* schema) {
    report.files += ThemeLinter(theme, report, schema).Run();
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
