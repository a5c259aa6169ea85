// One theme as its preview page shows it: per module folder (and for common) every section and
// key a module sees, what answered, colours, images, layout boxes and lint findings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "checks/theme_lint.h"
#include "pages/theme_image.h"
#include "skin/option_lookup.h"
#include "theme_files/module_view.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

// Indices into ThemePreview::lint.findings.
using FindingRefs = std::vector<std::size_t>;

struct PreviewOption {
    std::u16string key;      // as written in the file that answered; lower-cased when none did
    std::u16string section;  // where the answering entry stands, as written
    ResolvedOption option;
    std::u16string file;  // lint's name of the answering file; empty when none answered
    std::size_t line = 0;
    std::optional<std::uint32_t> colour;  // 0xRRGGBB of what GetSkinsColor gives, for colour values
    std::optional<ThemeImage> image;      // for file values
    FindingRefs findings;
};

struct PreviewBox {
    std::u16string section;
    ControlRectangle rectangle{};
    std::optional<std::uint32_t> fill;  // the section's Background colour
};

struct PreviewSection {
    std::u16string name;      // as written
    bool anySection = false;  // the common keys that answer in any section by name alone
    bool commonOnly = false;  // a module's section that only the common file has
    std::vector<PreviewOption> options;
    FindingRefs findings;  // at lines of the section that no shown key stands on
};

struct PreviewPart {
    std::u16string folder;  // "common" or the module's folder
    std::u16string file;    // lint's name of the part's skin file
    bool fileRead = false;
    std::vector<PreviewSection> sections;  // a module's own first, then those only common has
    std::vector<PreviewBox> boxes;
    FindingRefs findings;  // of the part's file, at no shown section
};

struct PaletteColour {
    std::uint32_t rgb = 0;
    std::vector<std::u16string> uses;  // "folder [Section] Key", once for each entry that sets it
};

struct ThemePreview {
    ThemeFolder theme;
    std::optional<std::u16string> displayName;                        // nothing when not listed
    std::vector<std::pair<std::u16string, std::u16string>> skinKeys;  // the common [Skin] section
    LintReport lint;
    std::string checkedAgainst;      // what lint checked against, in a sentence; empty when untold
    std::vector<PreviewPart> parts;  // common first
    std::vector<PaletteColour> palette;
};

// Reads the theme's files; images are taken from images until its budget is spent. With a schema
// basis, lint checks against what it gives for the theme and a value is a colour or file as its
// key's kind says.
ThemePreview BuildThemePreview(const ThemeFolder& theme, ImageEmbedder& images,
                               SchemaBasis* schemas = nullptr);

}  // namespace veneerkit::tool
