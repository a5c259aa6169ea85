/*
 * Lints the skin files of themes and hands out the findings by file, line and column. ThemeLinter
 * holds the rules for one theme; ThemesLint runs one linter for each theme in two steps. Prepare
 * lists the files and holds the findings that need no file text, and Run then reads one file at a
 * time, merges the held findings for it, settles those caused by its mistakes, drops the allowed
 * ones and passes the rest to the sink. Run uses up the caused findings, so a plan is good for one
 * run. LintThemeFile takes the same steps for a single file, with text that may come from an
 * editor.
 */
#include "checks/theme_lint.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "checks/contrast.h"
#include "checks/file_findings.h"
#include "checks/image_rules.h"
#include "checks/kind_check.h"
#include "checks/lint_allowances.h"
#include "checks/root_cause.h"
#include "checks/schema_check.h"
#include "checks/skin_file.h"
#include "checks/skin_line_rules.h"
#include "checks/skin_text_rules.h"
#include "checks/theme_folder_rules.h"
#include "checks/value_kind.h"
#include "ini/ini_reader.h"
#include "ini/profile_string.h"
#include "ini/profile_text.h"
#include "platform/platform.h"
#include "skin/normalize_name.h"
#include "skin/theme_relative_path.h"
#include "theme_files/display_name.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

namespace {

// The units of a display name that the library reads; the rest is cut off.
constexpr std::size_t kReadableDescriptionUnits = 259;

// A skin file of a theme that lint reads.
struct SkinFileToLint {
    std::u16string subFolder;
    std::u16string fileName;  // as it is spelt there
    bool common = false;
    std::u16string lintName;  // the file's name in findings
};

// Serves all files of one theme, so that the spellings and file verdicts worked out for one skin
// file are reused for the next. The theme is copied, but the schema and the edited files are only
// pointed to and have to outlive the linter. Either pointer may be null: then no schema rules
// apply, or the files come from disk.
class ThemeLinter {
public:
    ThemeLinter(ThemeFolder theme, const ThemeSchema* schema,
                const EditedSkinFiles* edited = nullptr)
        : theme_(std::move(theme)), schema_(schema), edited_(edited) {}

    // The theme's skin files, the common one first; what their names are found to say, to found.
    std::vector<SkinFileToLint> FindFiles(std::vector<LintFinding>& found) {
        std::vector<SkinFileToLint> files;
        const auto common = CheckNameCase(theme_.folder, u"common", theme_.name, found);
        const auto commonFile =
            common ? SkinFileName(*common, JoinPath({theme_.name, *common}), found) : std::nullopt;
        // Covers both a missing common folder and one without a skin.ini. The finding goes under
        // the standard name, THEME/common/skin.ini, since there is no file on disk to name.
        if (!commonFile) {
            FileFindings(LintFileName(theme_, u"common"), found)
                .Add(0, 0, "common-file-missing",
                     "the common skin file is missing, so the theme is not listed");
        } else {
            files.push_back(ToLint(*common, *commonFile, true));
        }
        const auto entries = platform::ListFolder(theme_.folder + platform::PathSeparator());
        for (const std::u16string& entry : entries.value_or(std::vector<std::u16string>())) {
            // The folded name is compared, so a "Common" folder, handled above, is not linted a
            // second time as a module.
            if (entry == u"." || entry == u".." || NormalizeName(entry) == u"common") continue;
            if (!platform::IsDirectory(JoinPath({theme_.folder, entry}))) continue;
            if (const auto file = SkinFileName(entry, JoinPath({theme_.name, entry}), found))
                files.push_back(ToLint(entry, *file, false));
        }
        return files;
    }

    // What the schema says of the theme's modules as a whole; what a structural mistake causes,
    // to caused.
    void CheckModules(std::vector<LintFinding>& found, std::vector<CausedFinding>& caused) const {
        if (schema_ == nullptr) return;
        CheckModulesAgainstSchema(*schema_, theme_, found, caused, edited_);
        CheckContrast(theme_, *schema_, found, caused);
    }

    // The file's findings to found, in the order the rules find them, and its unclosed headers;
    // the allowances its comments make.
    LintAllowances LintFile(const SkinFileToLint& toLint, std::vector<LintFinding>& found,
                            std::vector<UnclosedHeader>& unclosed) {
        // Set before any rule runs: CheckValue and CheckFileValue take the module from this field,
        // both for the schema lookup and for the folder that file values are relative to.
        subFolder_ = toLint.subFolder;
        FileFindings findings(toLint.lintName, found);
        const SkinFile file = Read(toLint);
        if (file.refusal) {
            findings.Add(0, 0, "unreadable-file", "cannot be read: " + file.refusal->reason);
            return {};
        }
        const ProfileDocument& document = *file.document;
        // Read ahead of the text check, so that a file given up on there still returns its
        // allowances, and the caller can apply them to the findings made so far.
        LintAllowances allowances = ReadAllowances(document);
        if (!CheckSkinText(file, findings)) return allowances;
        if (schema_ != nullptr)
            CheckNamesAgainstSchema(*schema_, toLint.subFolder, toLint.lintName, file, found);
        CheckContent(document, toLint.common, findings);
        // Has to follow CheckContent: the fixes are attached to findings already in found, and the
        // headers are also passed out for settling caused findings. When the text check stops the
        // file early, unclosed stays empty.
        unclosed = FindUnclosedHeaders(document);
        if (!unclosed.empty()) AddCloseHeaderFixes(file, unclosed, toLint.lintName, found);
        return allowances;
    }

    SkinFileToLint ToLint(const std::u16string& subFolder, const std::u16string& fileName,
                          bool common) const {
        return {subFolder, fileName, common, JoinPath({theme_.name, subFolder, fileName})};
    }

private:
    SkinFile Read(const SkinFileToLint& toLint) const {
        // An edited file takes precedence over the one on disk. Its key is the folded sub-folder
        // name, so the lookup works however the folder is spelt.
        if (edited_ != nullptr)
            if (const auto found = edited_->find(NormalizeName(toLint.subFolder));
                found != edited_->end())
                return SkinFileOfBytes(found->second);
        return ReadSkinFile(std::filesystem::path(
            platform::NativePath(JoinPath({theme_.folder, toLint.subFolder, toLint.fileName}))));
    }

    static void AddCloseHeaderFixes(const SkinFile& file,
                                    const std::vector<UnclosedHeader>& unclosed,
                                    const std::u16string& lintName,
                                    std::vector<LintFinding>& found) {
        const TextLines text(DecodeProfileText(file.bytes).text);
        std::size_t next = 0;
        for (LintFinding& finding : found) {
            if (finding.file != lintName || finding.kind != "unclosed-section-header") continue;
            while (next < unclosed.size() && unclosed[next].line < finding.line) ++next;
            if (next == unclosed.size() || unclosed[next].line != finding.line) continue;
            if (auto fix = CloseHeaderFix(text, unclosed[next])) finding.fixes.push_back(*fix);
        }
    }

    // The module or common folder's skin file, as it is spelt there.
    std::optional<std::u16string> SkinFileName(const std::u16string& subFolder,
                                               const std::u16string& lintFolder,
                                               std::vector<LintFinding>& found) const {
        const std::u16string folder = JoinPath({theme_.folder, subFolder});
        const auto name = FindNameIgnoringCase(folder, u"skin.ini");
        // What the OS does not show as there (Wine, for a FIFO it lists) is no module's file.
        if (!name || !platform::PathExists(JoinPath({folder, *name}))) return std::nullopt;
        // Called only once the file is known to exist, so that a name the OS does not confirm gets
        // no finding about its case.
        return CheckNameCase(folder, u"skin.ini", lintFolder, found);
    }

    // Goes through the sections by index and not by name, so the entries of a repeated section are
    // checked as well. The Description is judged once for the file, after all values, and only in
    // the common file.
    void CheckContent(const ProfileDocument& document, bool common, FileFindings& findings) {
        CheckSkinLines(document, SkinFileRole{common}, findings);
        for (std::size_t index = 0; index < document.SectionCount(); ++index) {
            const std::u16string_view section = document.SectionName(index);
            if (section.empty()) continue;
            const bool skinSection = NormalizeName(section) == u"skin";
            for (const ProfileDocument::Entry& entry :
                 document.EntriesOf(document.SectionAt(index)))
                CheckValue(section, skinSection, entry, findings);
        }
        if (common) CheckDescription(document, findings);
    }

    void CheckValue(std::u16string_view section, bool skinSection,
                    const ProfileDocument::Entry& entry, FileFindings& findings) {
        const IniEntry read = ReadEntry(entry.text);
        const std::u16string key(read.first);
        const std::u16string value(read.second);
        if (value.empty()) return;
        // CheckDescription judges this one in the common file; here it could be mistaken for a
        // colour or a path.
        if (skinSection && NormalizeName(key) == u"description") return;
        const std::string place = Place(section, key);
        // One past the last character, counted in UTF-16 units: the value "red" at column 7 ends
        // at column 10.
        const std::size_t endColumn = entry.valueColumn + value.size();
        // Quotes end the check, so that the same value is not reported again as a bad colour or a
        // missing file because of them.
        if (IsQuoted(value)) {
            findings
                .Add(entry.line, entry.valueColumn, "quoted-value",
                     place +
                         " is written in quotes, which the host keeps as part of the "
                         "value: it gets " +
                         platform::EncodeUtf8(value) + ", quotes and all")
                .endColumn = endColumn;
            return;
        }
        const auto report = [&](const std::optional<ValueProblem>& problem) {
            if (!problem) return;
            LintFinding& finding =
                findings.Add(entry.line, entry.valueColumn, problem->rule,
                             place + " = " + Quoted(value) + " " + problem->message, problem->hint);
            finding.severity = problem->severity;
            finding.endColumn = endColumn;
            if (problem->rewritten)
                finding.fixes.push_back({"write " + platform::EncodeUtf8(*problem->rewritten),
                                         {{entry.line, entry.valueColumn, entry.line, endColumn,
                                           *problem->rewritten}}});
        };
        const SchemaKey* declared = schema_ != nullptr
                                        ? schema_->KeyFor(subFolder_, std::u16string(section), key)
                                        : nullptr;
        // A declared key is judged by its declaration alone. The return keeps the guesses below
        // from adding a second finding on the value or contradicting the schema.
        if (declared != nullptr) {
            if (declared->kind == ValueKind::file)
                CheckFileValue(entry, place, value, declared, findings);
            else
                report(CheckDeclaredValue(*declared, value, schema_->fromOtherThemes));
            return;
        }
        // Without a declaration, by what the key and the value look like.
        if (NamedForColour(key) || ReadColour(value).shaped)
            report(CheckColourValue(value));
        else if (LooksLikeFilePath(value))
            CheckFileValue(entry, place, value, nullptr, findings);
    }

    // A value a person wrote in quotes, as other formats take them: the library keeps them.
    static bool IsQuoted(std::u16string_view value) {
        // The size test keeps a lone quote character, whose front is also its back, from counting
        // as a quoted value. Mixed quotes, as in "a', do not count either.
        return value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
               value.back() == value.front();
    }

    // What the host is given for a value that names a file.
    void CheckFileValue(const ProfileDocument::Entry& entry, const std::string& place,
                        const std::u16string& value, const SchemaKey* declared,
                        FileFindings& findings) {
        // The tests go from the text to the disk, and the first that fails returns: leaving the
        // theme, differing in case, being refused or missing. Only a file that passes them all is
        // looked at as an image.
        const std::size_t line = entry.line;
        const std::size_t column = entry.valueColumn;
        const std::size_t endColumn = column + value.size();
        if (!StaysInsideTheme(subFolder_, value)) {
            findings
                .Add(line, column, "outside-theme",
                     place + " = " + Quoted(value) + " leaves the theme folder")
                .endColumn = endColumn;
            return;
        }
        const std::u16string folder = JoinPath({theme_.folder, subFolder_});
        // Before asking the OS, which on Windows opens a name in any case.
        if (const std::optional<std::u16string> spelt = spelling_.Of(folder, value)) {
            LintFinding& finding = findings.Add(
                line, column, "name-case-differs",
                place + " = " + Quoted(value) + " differs in case from the file on disk, " +
                    Quoted(*spelt) +
                    ": it works on Windows, whose names ignore case; the POSIX library opens "
                    "only that name and gets the default",
                "write " + Quoted(*spelt) + ", as the file is named");
            finding.endColumn = column + value.size();
            finding.fixes.push_back({"write the name as the file is spelt",
                                     {{line, column, line, column + value.size(), *spelt}}});
            return;
        }
        // By now the value is spelt as on disk or has a part that the listings lack, so a lookup
        // on Windows cannot succeed through a difference in case alone.
        const std::u16string target =
            platform::NativePath(folder + platform::PathSeparator() + value);
        // What the host is given: the library answers only files inside the theme on disk too.
        JudgedFile& judged = JudgeFile(target);
        if (judged.verdict == FileVerdict::inside) {
            // The facts are passed as a function, so the image is read only if the check asks for
            // them. They are stored in the cached verdict, and a second key that names the same
            // file finds them there.
            CheckImageValue(
                {place, value, judged.answer, line, column, endColumn}, declared,
                [&]() -> const ImageFileFacts& {
                    if (!judged.image) judged.image = ReadImageFileFacts(judged.answer);
                    return *judged.image;
                },
                findings);
            return;
        }
        if (judged.verdict == FileVerdict::refused)
            findings
                .Add(line, column, "refused-file",
                     place + " = " + Quoted(value) +
                         " names a link out of the theme, a device or a special file; the host "
                         "gets the default")
                .endColumn = endColumn;
        else
            findings
                .Add(line, column, "missing-file",
                     place + " = " + Quoted(value) + " names a file that does not exist")
                .endColumn = endColumn;
    }

    enum class FileVerdict { inside, refused, missing };
    struct JudgedFile {
        FileVerdict verdict = FileVerdict::missing;
        std::u16string answer;                // the path the host gets, when inside
        std::optional<ImageFileFacts> image;  // read when a value first names it as an image
    };

    // What the host is given: the library answers only files inside the theme on disk too. A
    // theme names the same file from many keys, so each path is checked, and read, once.
    JudgedFile& JudgeFile(const std::u16string& target) {
        const auto judged = judgedFiles_.find(target);
        if (judged != judgedFiles_.end()) return judged->second;
        // Located at the first file value, so a theme without any does not pay for it. A failed
        // attempt leaves the pointer null, and the next new path tries again.
        if (!themePlace_) themePlace_ = platform::LocateFolder(theme_.folder);
        JudgedFile file;
        if (themePlace_) {
            // No result keeps the default verdict, missing. A result tells a file inside the
            // theme, whose answer path is kept, from one that exists but is refused.
            if (auto check = platform::CheckFileInside(*themePlace_, target)) {
                file.verdict = check->inside ? FileVerdict::inside : FileVerdict::refused;
                if (check->inside) file.answer = std::move(check->path);
            }
        } else if (platform::PathExists(target)) {
            // Without the theme folder's place nothing can be shown to lie inside it, so a path
            // that exists counts as refused and any other as missing.
            file.verdict = FileVerdict::refused;
        }
        // The caller keeps this reference and fills in image through it. An unordered_map may
        // rehash later without moving its elements, so the reference stays good.
        return judgedFiles_.emplace(target, std::move(file)).first->second;
    }

    void CheckDescription(const ProfileDocument& document, FileFindings& findings) {
        // The theme list reads as GetPrivateProfileStringW does: the first [Skin] section and its
        // first Description.
        const ProfileDocument::Section* skin = document.FindSection(u"Skin");
        if (skin == nullptr) {
            // There is no section to point at, so the finding goes to the start of the file.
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
        // The [Skin] header is the fallback position, used if the loop finds no Description entry
        // with a value. The break keeps the first one, the same that the library reads.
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
            // Adds up three offsets: where the value starts, where the name as read starts in it,
            // and where the character stands in that name. With a value at column 13, no offset in
            // it and a character at 4, the finding is at column 17. If the name is not found in
            // the written text, the middle offset counts as 0.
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
            // The length is measured on the value delivered with the largest limit, since a name
            // already cut off could not show how long it was. A value of 259 units passes; one of
            // 260 is reported.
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
    const ThemeSchema* schema_;
    const EditedSkinFiles* edited_;
    // The module of the file being linted, as LintFile last set it; meaningless before the first
    // call.
    std::u16string subFolder_;
    DiskSpelling spelling_;
    std::shared_ptr<const platform::FolderPlace> themePlace_;
    // By native path, so values from different modules that lead to the same path text share one
    // verdict.
    std::unordered_map<std::u16string, JudgedFile> judgedFiles_;
};

// Findings at the same place compare as equal, so a stable sort keeps them in the order in which
// the rules made them. Run relies on this when it joins its three sources.
bool SortsBefore(const LintFinding& a, const LintFinding& b) {
    if (a.file != b.file) return a.file < b.file;
    return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// A finding lint makes apart from reading a skin file; when it concerns one, whether it came
// before the file's own findings (from the file's name) or after them (from the schema).
struct HeldFinding {
    LintFinding finding;
    // Findings passed in by the caller take this default; those from the schema are held with
    // false.
    bool beforeFile = true;
};

class CollectingSink : public FindingSink {
public:
    explicit CollectingSink(std::vector<LintFinding>& findings) : findings_(findings) {}
    void Add(const LintFinding& finding) override { findings_.push_back(finding); }

private:
    std::vector<LintFinding>& findings_;
};

}  // namespace

// Only findings that concern no skin file's text are held for the whole run: of the skins
// folder, of names, of the schema's modules and keys. A file's own ones are held while it is read.
struct ThemesLint::Plan {
    // Lives in the plan because the linters keep the schema pointers that its For returns, and use
    // them until Run is over.
    std::optional<SchemaBasis> ownSchemas;  // when given one schema
    std::vector<ThemeLinter> themes;
    struct File {
        // An index and not a pointer, since themes grows while Prepare fills the list and may move
        // its linters.
        std::size_t theme = 0;
        SkinFileToLint toLint;
    };
    std::vector<File> files;        // by their names in findings
    std::vector<HeldFinding> held;  // sorted
    // Findings a mistake in a file causes, by that file's name in findings: settled there.
    std::multimap<std::u16string, CausedFinding> caused;

    // Hands sink the held findings that sort before a file named name.
    std::size_t GiveHeldBefore(const std::u16string& name, std::size_t next,
                               FindingSink& sink) const {
        // Needs held sorted by file, and next from the call before. It stops at the first finding
        // on the file itself or on a later one, which leaves the file's own findings for Run to
        // merge with its text findings.
        for (; next < held.size() && held[next].finding.file < name; ++next)
            sink.Add(held[next].finding);
        return next;
    }
};

// The linters keep pointers obtained from schemas, so the caller's basis has to live until Run has
// finished.
ThemesLint::ThemesLint(const std::vector<ThemeFolder>& themes, SchemaBasis& schemas,
                       std::vector<LintFinding> folderFindings)
    : plan_(std::make_unique<Plan>()) {
    Prepare(themes, schemas, std::move(folderFindings));
}

ThemesLint::ThemesLint(const std::vector<ThemeFolder>& themes, const ThemeSchema* schema,
                       std::vector<LintFinding> folderFindings)
    : plan_(std::make_unique<Plan>()) {
    plan_->ownSchemas = schema != nullptr ? SchemaBasis(*schema, {}) : SchemaBasis();
    Prepare(themes, *plan_->ownSchemas, std::move(folderFindings));
}

void ThemesLint::Prepare(const std::vector<ThemeFolder>& themes, SchemaBasis& schemas,
                         std::vector<LintFinding> folderFindings) {
    for (LintFinding& finding : folderFindings) plan_->held.push_back({std::move(finding)});
    std::vector<LintFinding> found;
    for (const ThemeFolder& theme : themes) {
        // The reference is good only within this turn of the loop, as the next emplace_back may
        // move the linters.
        ThemeLinter& linter = plan_->themes.emplace_back(theme, schemas.For(theme));
        for (SkinFileToLint& file : linter.FindFiles(found))
            plan_->files.push_back({plan_->themes.size() - 1, std::move(file)});
        for (LintFinding& finding : found) plan_->held.push_back({std::move(finding), true});
        found.clear();
        std::vector<CausedFinding> caused;
        linter.CheckModules(found, caused);
        // A folder's own findings settle what they cause at once; a file's wait for the file.
        std::vector<CausedFinding> byFolders;
        for (CausedFinding& c : caused) {
            if (c.cause.line == 0)
                byFolders.push_back(std::move(c));
            else
                plan_->caused.emplace(c.cause.file, std::move(c));
        }
        SettleCausedFindings(found, {}, std::move(byFolders));
        for (LintFinding& finding : found) plan_->held.push_back({std::move(finding), false});
        found.clear();
    }
    // Run merges files and held findings in one forward pass, so both lists have to follow the
    // same order of names. Unsorted files would make it hand out findings too early or miss those
    // of a file.
    std::stable_sort(plan_->files.begin(), plan_->files.end(),
                     [](const Plan::File& a, const Plan::File& b) {
                         return a.toLint.lintName < b.toLint.lintName;
                     });
    std::stable_sort(plan_->held.begin(), plan_->held.end(),
                     [](const HeldFinding& a, const HeldFinding& b) {
                         return SortsBefore(a.finding, b.finding);
                     });
}

// Defined here because the unique_ptr needs the complete Plan to destroy it, and the header's
// users see only its declaration.
ThemesLint::~ThemesLint() = default;

std::size_t ThemesLint::FileCount() const {
    return plan_->files.size();
}

// Returns how many findings the allowances removed. Findings on names that are not a linted file
// go to the sink directly, as the allowances come from comments in a file's own text.
std::size_t ThemesLint::Run(FindingSink& sink) {
    std::size_t allowed = 0;
    std::size_t nextHeld = 0;
    std::vector<LintFinding> findings;
    for (const Plan::File& file : plan_->files) {
        const std::u16string& name = file.toLint.lintName;
        nextHeld = plan_->GiveHeldBefore(name, nextHeld, sink);
        // The held findings from nextHeld up to heldEnd are those on this file. With held files a,
        // b, b, c and the file b, nextHeld is 1 and heldEnd becomes 3. The range is read twice,
        // before and after the file's own findings.
        std::size_t heldEnd = nextHeld;
        while (heldEnd < plan_->held.size() && plan_->held[heldEnd].finding.file == name) ++heldEnd;
        // Sorted as a whole they would keep the order they were found in: the name's findings,
        // the file's, the schema's.
        findings.clear();
        for (std::size_t i = nextHeld; i < heldEnd; ++i)
            if (plan_->held[i].beforeFile) findings.push_back(plan_->held[i].finding);
        std::map<std::u16string, LintAllowances> allowances;
        std::vector<UnclosedHeader> unclosed;
        allowances.emplace(name,
                           plan_->themes[file.theme].LintFile(file.toLint, findings, unclosed));
        for (std::size_t i = nextHeld; i < heldEnd; ++i)
            if (!plan_->held[i].beforeFile) findings.push_back(plan_->held[i].finding);
        nextHeld = heldEnd;
        std::vector<CausedFinding> caused;
        const auto [causedBegin, causedEnd] = plan_->caused.equal_range(name);
        // Moved out and then erased, so that what remains in the map after the loop belongs to
        // files that were never reached.
        for (auto c = causedBegin; c != causedEnd; ++c) caused.push_back(std::move(c->second));
        plan_->caused.erase(causedBegin, causedEnd);
        SettleCausedFindings(findings, unclosed, std::move(caused));
        SortFindings(findings);
        // Comes last, so that settled findings can be allowed as well and only what remains is
        // passed on.
        allowed += RemoveAllowed(findings, 0, allowances);
        for (const LintFinding& finding : findings) sink.Add(finding);
    }
    // Findings whose names sort after the last file, or all of them when there are no files.
    for (; nextHeld < plan_->held.size(); ++nextHeld) sink.Add(plan_->held[nextHeld].finding);
    // What a file that could not be read would have settled.
    for (const auto& [file, c] : plan_->caused) sink.Add(c.finding);
    plan_->caused.clear();
    return allowed;
}

std::vector<LintFinding> LintThemeFile(const ThemeFolder& theme, std::u16string_view subFolder,
                                       const EditedSkinFiles& edited, const ThemeSchema* schema) {
    // Only this file's findings are returned, but the whole theme is searched for files and
    // modules, as the schema rules look across modules.
    ThemeLinter linter(theme, schema, &edited);
    std::vector<LintFinding> named;
    const std::vector<SkinFileToLint> files = linter.FindFiles(named);
    const std::u16string folded = NormalizeName(subFolder);
    const auto file = std::find_if(files.begin(), files.end(), [&](const SkinFileToLint& f) {
        return NormalizeName(f.subFolder) == folded;
    });
    // A file the editor holds that is not saved yet.
    const SkinFileToLint toLint =
        file != files.end()
            ? *file
            : linter.ToLint(std::u16string(subFolder), u"skin.ini", folded == u"common");
    const std::u16string& name = toLint.lintName;
    std::vector<LintFinding> ofModules;
    std::vector<CausedFinding> caused;
    linter.CheckModules(ofModules, caused);
    // As a lint of the theme settles them: a folder's at once, the file's own with its text.
    std::vector<CausedFinding> byFolders;
    // Only causes in this file can be settled with the text read here; a finding caused by a line
    // in another file goes to neither list and is dropped.
    std::vector<CausedFinding> byFile;
    for (CausedFinding& c : caused) {
        if (c.cause.line == 0)
            byFolders.push_back(std::move(c));
        else if (c.cause.file == name)
            byFile.push_back(std::move(c));
    }
    SettleCausedFindings(ofModules, {}, std::move(byFolders));
    std::vector<LintFinding> findings;
    // The same order as in Run: findings on the name, then those from the text, then those from
    // the schema. The stable sort keeps it for findings at the same place, so both ways of linting
    // agree.
    for (LintFinding& finding : named)
        if (finding.file == name) findings.push_back(std::move(finding));
    std::map<std::u16string, LintAllowances> allowances;
    std::vector<UnclosedHeader> unclosed;
    allowances.emplace(name, linter.LintFile(toLint, findings, unclosed));
    for (LintFinding& finding : ofModules)
        if (finding.file == name) findings.push_back(std::move(finding));
    SettleCausedFindings(findings, unclosed, std::move(byFile));
    // A mistake in this file can cause findings in others, and settling may have added them, so
    // they are filtered out afterwards.
    findings.erase(std::remove_if(findings.begin(), findings.end(),
                                  [&](const LintFinding& f) { return f.file != name; }),
                   findings.end());
    SortFindings(findings);
    RemoveAllowed(findings, 0, allowances);
    return findings;
}

void LintTheme(const ThemeFolder& theme, LintReport& report, const ThemeSchema* schema) {
    // The one-theme list is a temporary, which is fine because each linter holds its own copy of
    // the theme.
    ThemesLint lint({theme}, schema);
    report.files += lint.FileCount();
    CollectingSink sink(report.findings);
    report.allowed += lint.Run(sink);
}

void LintTheme(const ThemeFolder& theme, LintReport& report, SchemaBasis& schemas) {
    ThemesLint lint({theme}, schemas);
    report.files += lint.FileCount();
    CollectingSink sink(report.findings);
    report.allowed += lint.Run(sink);
}

void SortFindings(std::vector<LintFinding>& findings) {
    std::stable_sort(findings.begin(), findings.end(), SortsBefore);
}

// Uses the standard spelling of the file name, whereas ToLint uses the one on disk; the two differ
// when the file is, say, "Skin.ini".
std::u16string LintFileName(const ThemeFolder& theme, std::u16string_view subFolder) {
    return JoinPath({theme.name, subFolder, u"skin.ini"});
}

}  // namespace veneerkit::tool
