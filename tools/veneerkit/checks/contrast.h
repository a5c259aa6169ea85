// How well a theme's colours stand out from what they are drawn on, as the accessibility
// guidelines (WCAG 2.2, level AA) measure it: the contrast ratio of two colours' luminances.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "checks/lint_rules.h"
#include "checks/root_cause.h"
#include "checks/theme_schema.h"
#include "theme_files/theme_folder.h"

namespace veneerkit::tool {

// The least ratio level AA asks of text, and of the other parts of an interface.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kPartContrast = 3.0;

double LeastContrast(ContrastUse use);
// From 1 (the same luminance) to 21 (black on white), of two 0xRRGGBB colours.
double ContrastRatio(std::uint32_t a, std::uint32_t b);
// The colour of foreground's hue and saturation, lighter or darker, that reaches the ratio over
// background with the least change of lightness. Black or white always does for 4.5 and below.
std::uint32_t NearestPassingColour(std::uint32_t foreground, std::uint32_t background,
                                   double least);
// The ratio as a person reads it, rounded down so that a failing one never shows as passing:
// "4.49:1".
std::string RatioText(double ratio);

// Where a theme sets one side of a pair.
struct ColourPlace {
    std::u16string file;  // the skin file, as lint names it; empty for the schema's default
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t endColumn = 0;
};

struct ContrastReading {
    const ContrastPair* pair = nullptr;  // in the schema read from
    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    double ratio = 1;
    ColourPlace foregroundPlace;
    ColourPlace backgroundPlace;
    std::string foregroundName;  // "[Editor] Text", "[Colors] Text (default)"
    std::string backgroundName;
    // A structural mistake that hides a colour the theme sets for the pair: the host falls back.
    std::optional<FindingPlace> hiddenBy;
};

// Each of the schema's pairs whose colours the theme, or the schema's defaults, give.
std::vector<ContrastReading> ReadThemeContrast(const ThemeFolder& theme, const ThemeSchema& schema);
// The pair that stands out least, measured against what its use asks for; nothing when the schema
// names no pair the theme has colours for.
std::optional<ContrastReading> WorstContrast(const ThemeFolder& theme, const ThemeSchema& schema);
// A low-contrast finding for each pair below the ratio its use asks for; in caused, with its
// cause, when a structural mistake hides a colour the theme sets for the pair.
void CheckContrast(const ThemeFolder& theme, const ThemeSchema& schema,
                   std::vector<LintFinding>& found, std::vector<CausedFinding>& caused);

}  // namespace veneerkit::tool
