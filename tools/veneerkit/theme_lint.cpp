/*
 * Checks the skin files of one theme and appends a finding for each problem. Run takes the common
 * file first and then each sub-folder that has a skin.ini. LintFile scans one file, looks for
 * repeated sections and keys, and judges each value as a colour or a file path by its look; the
 * common file also has its description checked. The checks share the current file and sub-folder
 * through members that LintFile sets before calling them.
 */
#include "theme_lint.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "platform/platform.h"
#include "skin/theme_relative_path.h"
#include "skin_file_scan.h"
#include "utf8_text.h"

namespace veneerkit::tool {

namespace {

// The units of a display name that the library reads; the rest is cut off.
constexpr std::size_t kReadableDescriptionUnits = 259;

bool IsHexDigit(char16_t unit) {
    return (unit >= u'0' && unit <= u'9') || (unit >= u'a' && unit <= u'f') || (unit >= u'A' && unit <= u'F');
}

// Spaces around the number are allowed, inside it they are not: " 255 " passes, "2 5", "256" and
// an all-space text fail. At most three characters are taken, so value cannot exceed 999 and
// cannot overflow.
bool IsDecimalByte(std::u16string_view text) {
    const auto first = text.find_first_not_of(u' ');
    const auto last = text.find_last_not_of(u' ');
    if (first == std::u16string_view::npos || last - first + 1 > 3) return false;
    int value = 0;
    for (const char16_t unit : text.substr(first, last - first + 1)) {
        if (unit < u'0' || unit > u'9') return false;
        value = value * 10 + (unit - u'0');
    }
    return value <= 255;
}

// "#RRGGBB" (or bare "RRGGBB"), or "r,g,b" bare or inside "rgb(" ... ")", each number 0-255.
bool IsWellFormedColour(std::u16string_view text) {
    std::u16string_view hex = text;
    if (!hex.empty() && hex.front() == u'#') hex.remove_prefix(1);
    if (hex.size() == 6 && std::all_of(hex.begin(), hex.end(), IsHexDigit)) return true;
    std::u16string_view triple = text;
    const std::u16string folded = FoldAsciiCase(text.substr(0, 4));
    if (folded == u"rgb(") {
        // back() is valid here because the prefix matched, so the text has at least four units. A
        // bare "rgb(" ends in "(" and is refused.
        if (triple.back() != u')') return false;
        // Drops the four units in front and the bracket at the end: "rgb(1,2,3)" has 10 units, so
        // 5 are kept, "1,2,3".
        triple = triple.substr(4, triple.size() - 5);
    }
    for (int part = 0; part < 3; ++part) {
        const auto comma = triple.find(u',');
        // The first two numbers must be followed by a comma and the third must not. "1,2" fails at
        // part 1 for want of a comma, "1,2,3,4" at part 2 for having one.
        if ((part < 2) == (comma == std::u16string_view::npos)) return false;
        if (!IsDecimalByte(triple.substr(0, comma))) return false;
        triple.remove_prefix(comma == std::u16string_view::npos ? triple.size() : comma + 1);
    }
    return true;
}

// The value must not be empty, since front() is read; CheckValue sees to that. A key that contains
// "color" or "colour" is enough, whatever its value looks like.
bool LooksLikeColour(const std::u16string& key, const std::u16string& value) {
    const std::u16string foldedKey = FoldAsciiCase(key);
    return foldedKey.find(u"color") != std::u16string::npos ||
           foldedKey.find(u"colour") != std::u16string::npos || value.front() == u'#' ||
           FoldAsciiCase(std::u16string_view(value).substr(0, 4)) == u"rgb(";
}

// A slash of either kind is enough. Otherwise the part after the last dot must be a listed
// extension: "back.PNG" is a path, "1.5" is not, and neither is ".png", which has nothing before
// its dot.
bool LooksLikeFilePath(const std::u16string& value) {
    static const std::u16string_view kExtensions[] = {u"png", u"bmp", u"jpg", u"jpeg", u"gif", u"ico",
                                                      u"cur", u"ani", u"svg", u"webp", u"ttf", u"otf",
                                                      u"wav", u"ini", u"txt", u"xml", u"json", u"dat"};
    if (value.find_first_of(u"\\/") != std::u16string::npos) return true;
    const auto dot = value.rfind(u'.');
    if (dot == std::u16string::npos || dot == 0) return false;
    const std::u16string extension = FoldAsciiCase(std::u16string_view(value).substr(dot + 1));
    return std::find(std::begin(kExtensions), std::end(kExtensions), extension) != std::end(kExtensions);
}

std::u16string JoinPath(std::initializer_list<std::u16string_view> parts) {
    std::u16string path;
    for (const std::u16string_view part : parts) {
        // Leading empty parts add no separator; an empty part further on does.
        if (!path.empty()) path += platform::PathSeparator();
        path += part;
    }
    return path;
}

class ThemeLinter {
public:
    // themeFolder without a trailing separator; name is its sub-folder name in the skins folder.
    ThemeLinter(std::u16string themeFolder, std::u16string name, std::vector<LintFinding>& findings)
        : themeFolder_(std::move(themeFolder)), name_(std::move(name)), findings_(findings) {}

    // The number of skin files read.
    std::size_t Run() {
        // A missing common file is reported but does not stop the run, so problems in the modules
        // still come out in the same pass.
        std::size_t files = 0;
        if (!platform::PathExists(JoinPath({themeFolder_, u"common", u"skin.ini"}))) {
            Add(JoinPath({name_, u"common", u"skin.ini"}), 0, "common-file-missing",
                "the common skin file is missing, so the theme is not listed");
        } else {
            files += LintFile(u"common");
        }
        const auto entries = platform::ListFolder(themeFolder_ + platform::PathSeparator());
        // The folder cannot be listed, so the count so far stands.
        if (!entries) return files;
        for (const std::u16string& entry : *entries) {
            // The common folder was dealt with above and would otherwise be linted twice.
            if (entry == u"." || entry == u".." || FoldAsciiCase(entry) == u"common") continue;
            const std::u16string folder = JoinPath({themeFolder_, entry});
            // A sub-folder without a skin.ini is passed over without a finding.
            if (platform::IsDirectory(folder) && platform::PathExists(JoinPath({folder, u"skin.ini"})))
                files += LintFile(entry);
        }
        return files;
    }

private:
    // Returns what the file adds to Run's count, which is 1 even when it cannot be scanned.
    std::size_t LintFile(const std::u16string& subFolder) {
        // Reports use the path that starts at the theme's name, while disk access uses the one
        // under themeFolder_.
        file_ = JoinPath({name_, subFolder, u"skin.ini"});
        subFolder_ = subFolder;
        const std::u16string path = platform::NativePath(JoinPath({themeFolder_, subFolder, u"skin.ini"}));
        const auto scanned = ScanSkinFile(std::filesystem::path(path));
        if (!scanned) {
            Add(file_, 0, "unreadable-file", "cannot be read");
            return 1;
        }
        CheckRepeatedSections(*scanned);
        for (const ScannedSection& section : scanned->sections) {
            CheckRepeatedKeys(section);
            for (const ScannedEntry& entry : section.entries) CheckValue(section, entry);
        }
        if (FoldAsciiCase(subFolder) == u"common") CheckDescription(*scanned);
        return 1;
    }

    void CheckRepeatedSections(const ScannedSkinFile& file) {
        std::map<std::u16string, std::size_t> firstLines;
        for (const ScannedSection& section : file.sections) {
            if (section.line == 0 || section.name.empty()) continue;
            // try_emplace keeps the first line, so a third copy of a section is also reported
            // against the first.
            const auto [first, inserted] = firstLines.try_emplace(FoldAsciiCase(section.name), section.line);
            if (!inserted)
                Add(file_, section.line, "repeated-section",
                    "section [" + platform::EncodeUtf8(section.name) + "] repeats the one at line " +
                        std::to_string(first->second) + "; its keys are never read");
        }
    }

    // Compares each key, case folded, with its first occurrence in the section. After "Back", both
    // a "back" and a second "back" are reported as key-case against "Back"; only an exact copy of
    // "Back" is a repeated-key. The map points into section.entries, which stays unchanged
    // meanwhile.
    void CheckRepeatedKeys(const ScannedSection& section) {
        std::map<std::u16string, const ScannedEntry*> firstEntries;
        for (const ScannedEntry& entry : section.entries) {
            if (entry.key.empty()) continue;
            const auto [first, inserted] = firstEntries.try_emplace(FoldAsciiCase(entry.key), &entry);
            if (inserted) continue;
            const ScannedEntry& earlier = *first->second;
            const std::string where = " at line " + std::to_string(earlier.line);
            if (earlier.key == entry.key)
                Add(file_, entry.line, "repeated-key",
                    Place(section, entry) + " repeats the key" + where);
            else
                Add(file_, entry.line, "key-case",
                    Place(section, entry) + " differs only in case from " + Quoted(earlier.key) + where);
        }
    }

    // Order matters: empty values go first because the colour test reads the first unit, and a
    // colour, well formed or not, is never tried as a path.
    void CheckValue(const ScannedSection& section, const ScannedEntry& entry) {
        const std::u16string& value = entry.value;
        if (value.empty()) return;
        // The description is free text, so a slash or "#" in it must not make it a path or a
        // colour.
        if (FoldAsciiCase(section.name) == u"skin" && FoldAsciiCase(entry.key) == u"description") return;
        if (LooksLikeColour(entry.key, value)) {
            if (!IsWellFormedColour(value))
                Add(file_, entry.line, "bad-colour",
                    Place(section, entry) + " = " + Quoted(value) +
                        " is not a colour (\"#RRGGBB\" or \"r,g,b\" with numbers 0-255)");
            return;
        }
        if (!LooksLikeFilePath(value)) return;
        // Comes before the existence test so that no path outside the theme is looked up on disk.
        if (!StaysInsideTheme(subFolder_, value)) {
            Add(file_, entry.line, "outside-theme",
                Place(section, entry) + " = " + Quoted(value) + " leaves the theme folder");
            return;
        }
        // The value is relative to the folder of the skin file that holds it, not to the theme
        // folder.
        const std::u16string target = JoinPath({themeFolder_, subFolder_}) + platform::PathSeparator() + value;
        if (!platform::PathExists(platform::NativePath(target)))
            Add(file_, entry.line, "missing-file",
                Place(section, entry) + " = " + Quoted(value) + " names a file that does not exist");
    }

    void CheckDescription(const ScannedSkinFile& file) {
        // The single-value read takes the first [Skin] section and its first Description.
        const auto skin = std::find_if(file.sections.begin(), file.sections.end(), [](const ScannedSection& s) {
            return s.line != 0 && FoldAsciiCase(s.name) == u"skin";
        });
        // Only the first [Skin] counts: a Description in a second one does not prevent this
        // function's findings.
        if (skin == file.sections.end()) {
            Add(file_, 1, "description-missing", "no [Skin] section with a Description, so the theme is not listed");
            return;
        }
        const auto description = std::find_if(skin->entries.begin(), skin->entries.end(), [](const ScannedEntry& e) {
            return FoldAsciiCase(e.key) == u"description";
        });
        if (description == skin->entries.end()) {
            Add(file_, skin->line, "description-missing", "[Skin] has no Description, so the theme is not listed");
            return;
        }
        const std::u16string& text = description->readValue;
        // The length cut comes before the semicolon cut, so a semicolon past unit 259 has no
        // effect. Without a semicolon find gives npos and substr keeps everything.
        std::u16string_view read = std::u16string_view(text).substr(0, kReadableDescriptionUnits);
        read = read.substr(0, read.find(u';'));
        const auto first = read.find_first_not_of(u' ');
        // Nothing but spaces is left. This covers "; note", and also 259 spaces followed by text,
        // which is reported as empty rather than too long.
        if (first == std::u16string_view::npos) {
            Add(file_, description->line, "description-empty", "Description is empty, so the theme is not listed");
        } else if (text.size() > kReadableDescriptionUnits) {
            Add(file_, description->line, "description-too-long",
                "Description is " + std::to_string(text.size()) + " units long; only the first " +
                    std::to_string(kReadableDescriptionUnits) + " are read");
        }
    }

    static std::string Place(const ScannedSection& section, const ScannedEntry& entry) {
        return "[" + platform::EncodeUtf8(section.name) + "] " + platform::EncodeUtf8(entry.key);
    }

    void Add(const std::u16string& file, std::size_t line, const char* kind, std::string message) {
        findings_.push_back({file, line, kind, std::move(message)});
    }

    std::u16string themeFolder_;
    std::u16string name_;
    // The caller's list, which must outlive the linter.
    std::vector<LintFinding>& findings_;
    std::u16string file_;
    std::u16string subFolder_;
};

}  // namespace

// The linter lives for this one call. Findings already in the list are kept.
std::size_t LintTheme(const std::u16string& themeFolder, const std::u16string& name,
                      std::vector<LintFinding>& findings) {
    return ThemeLinter(themeFolder, name, findings).Run();
}

}  // namespace veneerkit::tool
