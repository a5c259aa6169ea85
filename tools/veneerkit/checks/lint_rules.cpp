/*
 * Holds the table of lint rules and builds findings from it. A check names its rule by string;
 * MakeFinding looks that name up through FindLintRule and fills in the rule's severity and, where
 * the caller gives none, its hint. The table is the one place that ties a name to these defaults,
 * so a name misspelt in a check still yields a finding, but as a plain warning without a default
 * hint. SeverityName and SeverityNamed convert between a severity and its word.
 */
#include "checks/lint_rules.h"

#include <algorithm>
#include <utility>

namespace veneerkit::tool {

// Gives the words that SeverityNamed accepts, so changing one here changes both directions at
// once. The pointers are to string literals and need no freeing.
const char* SeverityName(Severity severity) {
    switch (severity) {
        case Severity::note:
            return "note";
        case Severity::warning:
            return "warning";
        // Leaves the switch for the return below it, which gives every path a result: a number
        // cast to Severity that matches no enumerator also reads as "error".
        case Severity::error:
            break;
    }
    return "error";
}

std::optional<Severity> SeverityNamed(std::string_view name) {
    // Tries each severity's own word instead of keeping a second list of words. The comparison is
    // of contents, exact and case-sensitive: "error" is found, "Error" and an empty name are not.
    // A severity added to the enum has to be added to this list too, or its word is never
    // recognised.
    for (const Severity severity : {Severity::note, Severity::warning, Severity::error})
        if (name == SeverityName(severity)) return severity;
    return std::nullopt;
}

// The table is built on the first call and shared from then on; the language guards a local static
// against two threads building it at once. Its views point at string literals and the vector is
// const, so references to it, and the pointers FindLintRule gives, hold for the rest of the run. A
// severity here is only a finding's starting value: CheckInteger asks for a warning where
// wrong-kind stands as an error, and SettleCausedFindings can raise that of a cause.
const std::vector<LintRule>& LintRules() {
    // An error is what makes the host get something else than the theme means (a default, no
    // theme at all); a warning is text the host never reads; a note, text it reads as meant
    // that still deserves a look.
    static const std::vector<LintRule> rules = {
        {"common-file-missing", Severity::error,
         "The theme has no common/skin.ini, so the catalogue does not list it.",
         "add common/skin.ini with a [Skin] section and a Description"},
        {"description-missing", Severity::error,
         "The common skin file gives no [Skin] Description, so the catalogue does not list the "
         "theme.",
         "add Description=<the theme's name> to the [Skin] section of common/skin.ini"},
        {"description-empty", Severity::error,
         "The [Skin] Description is empty, so the catalogue does not list the theme.",
         "write the theme's name after Description="},
        {"description-too-long", Severity::warning,
         "The [Skin] Description is longer than the 259 units the catalogue reads.",
         "shorten the Description to at most 259 characters"},
        {"description-hidden-character", Severity::error,
         "The [Skin] Description holds a character drawn as nothing or reordering the text (a "
         "bidirectional control, a zero-width or other default-ignorable one, a space no skin "
         "file trims at its edge), so that it may pass for another theme's name; install "
         "refuses it.",
         "write the name with visible characters only, and no space but U+0020 at its ends"},
        {"unreadable-file", Severity::error,
         "A skin file cannot be read (a folder, FIFO or device, too large, or refused by the "
         "system).",
         "make the skin file a regular file of at most 4 MB that can be read"},
        {"utf16-without-bom", Severity::error,
         "The file is UTF-16 without a byte order mark: the library reads its bytes in the ANSI "
         "code page, a NUL between every two letters, and finds none of its sections.",
         "save it as UTF-16 with a byte order mark, or as UTF-8 with one"},
        {"non-ascii-without-bom", Severity::warning,
         "A file without a byte order mark holds bytes outside ASCII, which the Windows build "
         "reads "
         "in the machine's ANSI code page and the POSIX build as UTF-8.",
         "save the file as UTF-8 with a byte order mark, or as UTF-16 with one"},
        {"unclosed-section-header", Severity::error,
         "A line starts with \"[\" but has no closing \"]\": it starts no section, so it and the "
         "keys after it stay in the section above.",
         "close the header with \"]\""},
        {"ignored-line", Severity::warning,
         "A line of a section has no \"=\": the host takes it for a key of no value, which sets "
         "nothing.",
         "write it as key=value, or start it with \";\" to make it a comment"},
        {"key-before-first-section", Severity::warning,
         "A line comes before the first section header, where no lookup reads.",
         "move it under the [Section] header it belongs to"},
        {"value-cut-by-semicolon", Severity::warning,
         "A \";\" inside a value or key ends the line for the library, which drops the rest.",
         "a value cannot hold \";\"; remove it and what follows, or put a comment on a line of "
         "its own"},
        {"name-case-differs", Severity::error,
         "A folder or file differs only in case from the name the host asks for (common, "
         "skin.ini, a module's folder, a file a value names): it works on Windows, not on POSIX, "
         "whose names are case-sensitive, so that the host gets its defaults there.",
         "rename it to the name the host asks for"},
        {"skipped-folder", Severity::warning,
         "In a lint of the whole skins folder: a sub-folder the catalogue does not list as a "
         "theme, and why.",
         "see the finding: what the folder lacks to be a theme"},
        {"listed-theme", Severity::note,
         "In a lint of the whole skins folder: a sub-folder the catalogue lists as a theme, and "
         "its display name.",
         ""},
        {"repeated-section", Severity::warning,
         "A section header repeats an earlier one; the host reads only the first.",
         "merge the keys into the first section of that name and remove this header"},
        {"repeated-key", Severity::warning, "A key repeats an earlier one of its section.",
         "keep one of the two lines"},
        {"key-case", Severity::warning,
         "A key differs only in case from an earlier one of its section, which the host takes "
         "for the same key.",
         "keep one of the two lines"},
        {"bad-colour", Severity::error,
         "A colour value is not #RRGGBB or r,g,b with numbers 0-255, so the host reads another "
         "colour.",
         "write the colour as #RRGGBB or as r,g,b"},
        {"outside-theme", Severity::error,
         "A file value climbs out of the theme folder; the host gets the default instead.",
         "name a file inside the theme folder"},
        {"refused-file", Severity::error,
         "A file value names a link out of the theme, a device or a special file; the host gets "
         "the default instead.",
         "replace it with a regular file inside the theme"},
        {"missing-file", Severity::error,
         "A file value names a file that does not exist; the host gets the default instead.",
         "add the file or correct the name"},
        {"unknown-module", Severity::warning,
         "A module folder that no module of the host reads, by the theme schema (or, without one, "
         "that no other theme has); an error when it is a typo away from a module the theme then "
         "lacks.",
         "rename the folder to a module of the host, or remove it"},
        {"unknown-section", Severity::warning,
         "A section that no module of the host reads, by the theme schema (or, without one, that "
         "no other theme sets); an error when it is a typo away from a section whose required "
         "keys it sets.",
         "rename the section to one the host reads, or remove it"},
        {"unknown-key", Severity::warning,
         "A key that no module of the host reads in its section, by the theme schema.",
         "rename the key to one the host reads, or remove it"},
        {"missing-key", Severity::error,
         "A key the theme schema requires that the module gets neither from its own file nor "
         "from the common file, or gets empty; the host gets its default.",
         "add the key"},
        {"missing-module", Severity::error,
         "A module of the host, with keys the theme schema requires, that the theme has no skin "
         "file for.",
         "add the module's skin.ini"},
        {"wrong-kind", Severity::error,
         "A value that is not of the kind the theme schema gives its key; the host reads something "
         "else.",
         "write a value of the key's kind"},
        {"out-of-range", Severity::error,
         "A number outside the bounds the theme schema gives its key.",
         "write a number within the bounds"},
        {"quoted-value", Severity::warning,
         "A value in quotes: the host keeps the quotes as part of the value.",
         "remove the quotes; a skin value needs none, and spaces inside it stay"},
        {"low-contrast", Severity::warning,
         "A colour pair the theme schema names (a foreground over a background) stands out less "
         "than WCAG 2.2 level AA asks: 4.5:1 for text, 3:1 for other parts of the interface.",
         "write the colour the finding names, or change the colour it is drawn on"},
        {"image-not-decoded", Severity::error,
         "A file value named as an image (.png, .jpg, .gif, .bmp) that is not an image of that "
         "type, or whose data is damaged; the host draws nothing.",
         "save the picture as an image of the type its name says"},
        {"image-too-large", Severity::error,
         "An image wider or taller than the theme schema's maxWidth or maxHeight for its key; the "
         "host does not draw it.",
         "scale the image down to the size the finding names"},
    };
    return rules;
}

// Walks the table from the top and compares whole names, case included, so a rule's name must be
// unique: of two equal ones, the second would never be found. The pointer is into the shared
// table; callers neither free it nor have to copy the rule.
const LintRule* FindLintRule(std::string_view name) {
    const std::vector<LintRule>& rules = LintRules();
    const auto found = std::find_if(rules.begin(), rules.end(),
                                    [&](const LintRule& rule) { return rule.name == name; });
    return found == rules.end() ? nullptr : &*found;
}

// Takes its strings by value and moves them in, so a caller that passes temporaries pays for no
// copy; the rule's name is copied into kind, and the view need not outlive the call. endColumn
// stays 0 and fixes empty, for the caller to set when it knows the span or a remedy.
LintFinding MakeFinding(std::u16string file, std::size_t line, std::size_t column,
                        std::string_view rule, std::string message, std::string hint) {
    LintFinding finding;
    finding.file = std::move(file);
    finding.line = line;
    finding.column = line == 0 ? 0 : std::max<std::size_t>(column, 1);
    finding.kind = std::string(rule);
    finding.message = std::move(message);
    // The lookup gives null for a name the table lacks; both lines that use it have a fallback, a
    // warning and an empty hint.
    const LintRule* known = FindLintRule(rule);
    finding.severity = known ? known->severity : Severity::warning;
    // The caller's hint comes first, as it can name the actual value or file; next the rule's own;
    // last an empty string. A rule may itself have an empty hint, as listed-theme does, so readers
    // of a finding must expect one. The view is turned into a std::string explicitly, since that
    // conversion is not implicit.
    finding.hint = !hint.empty() ? std::move(hint) : known ? std::string(known->hint) : "";
    // A run may hold as many findings as its largest file has lines: no room to spare in each.
    finding.message.shrink_to_fit();
    // Strings put together by concatenation often carry spare capacity, and moving them brings it
    // along. The call is a request the library may decline, so nothing can depend on the resulting
    // capacity.
    finding.hint.shrink_to_fit();
    return finding;
}

}  // namespace veneerkit::tool
