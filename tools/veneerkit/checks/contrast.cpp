/*
 * Measures how clearly a theme's foregrounds stand out from what they are drawn on, for the pairs
 * the schema lists, and turns each pair below the least ratio of its use into a finding.
 * ReadThemeContrast has one ThemeColours resolve both sides of every pair, falling from key to key
 * and at last to the schema's default, and keeps the place each colour was written. CheckContrast
 * then reports the failing readings with a replacement colour, found by moving the foreground's
 * lightness while its hue stays, and WorstContrast picks the reading with the smallest margin. The
 * views and file indexes are built on first use and shared by all pairs of one run.
 */
#include "checks/contrast.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "checks/image_rules.h"
#include "checks/skin_file.h"
#include "checks/skin_file_index.h"
#include "checks/theme_folder_rules.h"
#include "checks/theme_lint.h"
#include "checks/value_kind.h"
#include "platform/platform.h"
#include "platform/utf8_text.h"
#include "skin/normalize_name.h"
#include "theme_files/module_view.h"
#include "theme_files/rgb_colour.h"

namespace veneerkit::tool {

namespace {

// Compared with normalised module names, so it must itself stay in normalised form; it also serves
// as the folder name in the paths reported.
constexpr std::u16string_view kCommon = u"common";

// The linear light of one sRGB channel, 0 to 1; the shift picks the byte, 16 for red, 8 for green
// and 0 for blue. A channel of 0x80 is 0.502 as written but only about 0.216 as light.
double Channel(std::uint32_t rgb, int shift) {
    const double value = static_cast<double>(rgb >> shift & 0xFF) / 255.0;
    // Bytes up to 10 (10/255 is 0.039) take the straight piece of the curve, 11 and above the
    // power.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1.
double Luminance(std::uint32_t rgb) {
    return 0.2126 * Channel(rgb, 16) + 0.7152 * Channel(rgb, 8) + 0.0722 * Channel(rgb, 0);
}

// A colour split so that its lightness can move while hue and saturation hold.
struct Hsl {
    double hue = 0;  // 0 to 6, in sixths of the circle
    double saturation = 0;
    double lightness = 0;
};

Hsl ToHsl(std::uint32_t rgb) {
    const double r = static_cast<double>(rgb >> 16 & 0xFF) / 255.0;
    const double g = static_cast<double>(rgb >> 8 & 0xFF) / 255.0;
    const double b = static_cast<double>(rgb & 0xFF) / 255.0;
    const double high = std::max({r, g, b});
    const double low = std::min({r, g, b});
    Hsl hsl;
    hsl.lightness = (high + low) / 2;
    const double chroma = high - low;
    // A grey has no hue, and going on would divide by zero: by the chroma, and for black and white
    // by the saturation's divisor too.
    if (chroma == 0) return hsl;
    hsl.saturation = chroma / (1 - std::fabs(2 * hsl.lightness - 1));
    // Comparing doubles exactly works here because high is a copy of one of the three. Where red
    // leads and blue exceeds green the quotient is negative, and adding 6 before the remainder
    // brings it into range: 0xFF0080 gives -0.502, then 5.498.
    if (high == r)
        hsl.hue = std::fmod((g - b) / chroma + 6, 6);
    else if (high == g)
        hsl.hue = (b - r) / chroma + 2;
    else
        hsl.hue = (r - g) / chroma + 4;
    return hsl;
}

std::uint32_t FromHsl(const Hsl& hsl) {
    const double chroma = (1 - std::fabs(2 * hsl.lightness - 1)) * hsl.saturation;
    const double second = chroma * (1 - std::fabs(std::fmod(hsl.hue, 2) - 1));
    double rgb[3] = {0, 0, 0};
    // A hue of exactly 6 would index past the table, so it is held to the last sixth.
    const int sixth = std::min(static_cast<int>(hsl.hue), 5);
    // For each sixth of the circle, the channel that gets the full chroma, then the one that gets
    // the part between; the third stays 0.
    static constexpr int kOrder[6][2] = {{0, 1}, {1, 0}, {1, 2}, {2, 1}, {2, 0}, {0, 2}};
    rgb[kOrder[sixth][0]] = chroma;
    rgb[kOrder[sixth][1]] = second;
    // Lifts all three channels alike, so that the middle between the highest and the lowest is the
    // lightness asked for.
    const double base = hsl.lightness - chroma / 2;
    std::uint32_t packed = 0;
    for (const double channel : rgb) {
        // The clamp takes up floating-point error, so that no channel spills into its neighbour's
        // byte when packed.
        const double value = std::clamp((channel + base) * 255.0, 0.0, 255.0);
        packed = packed << 8 | static_cast<std::uint32_t>(std::lround(value));
    }
    return packed;
}

// The lightness nearest the colour's own on one side (towards 0 or 1) that passes, when any does:
// each channel grows with lightness, and so does the luminance.
std::optional<std::uint32_t> PassingTowards(const Hsl& colour, double end, std::uint32_t background,
                                            double least) {
    Hsl probe = colour;
    probe.lightness = end;
    // The end is black or white, the furthest this side goes: if even that fails, nothing on the
    // way to it is worth searching.
    if (ContrastRatio(FromHsl(probe), background) < least) return std::nullopt;
    double passing = end;
    double failing = colour.lightness;
    // The value in passing has passed throughout, while failing starts at the colour's own
    // lightness. Each halving moves one of them to the middle, and forty leave a gap below 1e-12.
    for (int step = 0; step < 40; ++step) {
        probe.lightness = (passing + failing) / 2;
        (ContrastRatio(FromHsl(probe), background) >= least ? passing : failing) = probe.lightness;
    }
    // Rounding to whole channel values may land just short; step on until it passes.
    const double stride = end > colour.lightness ? 1.0 / 255 : -1.0 / 255;
    for (probe.lightness = passing;; probe.lightness += stride) {
        // Clamping makes the last step land on 0 or 1 exactly, so the comparison with end below
        // holds and the loop stops.
        probe.lightness = std::clamp(probe.lightness, 0.0, 1.0);
        if (ContrastRatio(FromHsl(probe), background) >= least) return FromHsl(probe);
        if (probe.lightness == end) return FromHsl(probe);
    }
}

std::string KeyName(const SchemaKeyReference& reference) {
    return "[" + platform::EncodeUtf8(reference.section) + "] " +
           platform::EncodeUtf8(reference.key);
}

// One side of a pair as a host gets it.
struct SideColour {
    std::uint32_t rgb = 0;
    // Its file stays empty for a schema default, which is how CheckContrast knows that the theme
    // wrote no such colour.
    ColourPlace place;
    std::string name;  // "[Editor] Text"; for an image key, saying it is the image's mean colour
    // The structural mistake that hides a key of the side the theme does set, for which the host
    // falls back to this colour.
    std::optional<FindingPlace> hiddenBy;
};

// Resolves the sides of contrast pairs to colours. It borrows the theme and the schema, which must
// outlive it, and reading fills its caches.
class ThemeColours {
public:
    ThemeColours(const ThemeFolder& theme, const ThemeSchema& schema)
        : theme_(theme), schema_(schema) {}

    // Tries the keys in order and returns the first that yields a colour. The side must hold at
    // least one key, since the last one supplies the default.
    std::optional<SideColour> Read(const std::vector<SchemaKeyReference>& side) {
        // The first mistake found is kept through the later keys, so a colour from a fallback key
        // or the default still names what hid the earlier one.
        std::optional<FindingPlace> hiddenBy;
        for (const SchemaKeyReference& reference : side) {
            const bool common = NormalizeName(reference.module) == kCommon;
            ModuleView& view = View(common ? std::u16string() : reference.module);
            const ResolvedOption option = view.Resolve(reference.section, reference.key, true);
            // An answer from the common file stands in for the module's own too.
            if (!hiddenBy && (option.value.empty() || option.source != OptionSource::module))
                hiddenBy = HiddenBy(reference, common);
            if (option.value.empty()) continue;
            const SchemaKey* declared =
                schema_.KeyFor(reference.module, reference.section, reference.key);
            SideColour colour;
            colour.name = KeyName(reference);
            colour.place = PlaceOf(view, option.source, reference);
            // Only a key the schema declares as a file is opened as an image; an undeclared key is
            // read as a colour.
            if (declared != nullptr && declared->kind == ValueKind::file) {
                // An image's path is taken from the folder of the file that gave the answer, which
                // need not be that of the module asked for.
                const std::u16string file = view.AnsweringFile(option.source);
                const std::u16string folder = file.substr(0, file.rfind(platform::PathSeparator()));
                // A host draws no image it cannot decode, and falls back to the next key.
                const std::optional<DecodedImage> image =
                    ReadThemeImage(theme_, folder, option.value);
                if (!image) continue;
                colour.rgb = image->meanRgb;
                colour.name += " (the image's mean colour)";
                colour.hiddenBy = std::move(hiddenBy);
                return colour;
            }
            colour.rgb = ReadColour(option.value).read;
            colour.hiddenBy = std::move(hiddenBy);
            return colour;
        }
        // Only the last key's default counts, and only if it is a colour. Otherwise the side has
        // no colour and ReadThemeContrast leaves the pair out.
        const SchemaKeyReference& last = side.back();
        const SchemaKey* declared = schema_.KeyFor(last.module, last.section, last.key);
        if (declared == nullptr || !declared->defaultValue || declared->kind != ValueKind::colour)
            return std::nullopt;
        return SideColour{ReadColour(*declared->defaultValue).read,
                          {},
                          KeyName(last) + " (default)",
                          std::move(hiddenBy)};
    }

private:
    // The mistake of the module's file, or of the common file it falls back to, that hides the
    // key: read as meant, the file sets it.
    std::optional<FindingPlace> HiddenBy(const SchemaKeyReference& reference, bool common) {
        // The module's own file is searched before the common one. For a common key both turns
        // name the same folder, and the second is answered from the cache.
        for (const std::u16string_view subFolder :
             {common ? kCommon : std::u16string_view(reference.module), kCommon})
            if (const FindingPlace* place =
                    Hidden(std::u16string(subFolder)).Find(reference.section, reference.key))
                return *place;
        return std::nullopt;
    }

    const HiddenKeys& Hidden(const std::u16string& subFolder) {
        std::unique_ptr<HiddenKeys>& hidden = hidden_[NormalizeName(subFolder)];
        if (!hidden) {
            // The spelling found on disk is used for the path, so that a schema's "Editor" still
            // reaches a folder "editor" where the file system tells case apart.
            const std::u16string spelt =
                FindNameIgnoringCase(theme_.folder, subFolder).value_or(subFolder);
            const std::u16string folder = JoinPath({theme_.folder, spelt});
            const std::u16string name =
                FindNameIgnoringCase(folder, u"skin.ini").value_or(u"skin.ini");
            hidden = std::make_unique<HiddenKeys>(
                schema_, spelt, LintFileName(theme_, spelt),
                ReadSkinFile(
                    std::filesystem::path(platform::NativePath(JoinPath({folder, name})))));
        }
        return *hidden;
    }

    ModuleView& View(const std::u16string& module) {
        std::unique_ptr<ModuleView>& view = views_[NormalizeName(module)];
        if (!view) view = std::make_unique<ModuleView>(theme_.folder, module);
        return *view;
    }

    // The place to report is named by the theme and module, while the entry is looked up by the
    // real path of the answering file. Any source but the module's own is reported as the common
    // file.
    ColourPlace PlaceOf(const ModuleView& view, OptionSource source,
                        const SchemaKeyReference& reference) {
        const std::u16string file = view.AnsweringFile(source);
        const bool own = source == OptionSource::module;
        ColourPlace place;
        place.file = JoinPath({theme_.name, own ? reference.module : kCommon, u"skin.ini"});
        std::unique_ptr<SkinFileIndex>& index = indexes_[file];
        if (!index) index = std::make_unique<SkinFileIndex>(std::filesystem::path(file));
        // An answer found by the key alone has no section to match, so its first entry under any
        // section is taken.
        const std::optional<WrittenEntry> entry =
            source == OptionSource::keyAlone
                ? index->FirstEntry(NormalizeName(reference.key))
                : index->Entry(NormalizeName(reference.section), NormalizeName(reference.key));
        // Without an entry the place still names the file, and its line and columns keep their
        // defaults.
        if (entry) {
            place.line = entry->line;
            place.column = entry->column;
            place.endColumn = entry->endColumn;
        }
        return place;
    }

    const ThemeFolder& theme_;
    const ThemeSchema& schema_;
    std::map<std::u16string, std::unique_ptr<ModuleView>> views_;
    // Keyed by the path of the answering file, so modules that fall back to one file share its
    // index.
    std::map<std::u16string, std::unique_ptr<SkinFileIndex>> indexes_;
    std::map<std::u16string, std::unique_ptr<HiddenKeys>> hidden_;
};

// How far a reading falls short of its use's least ratio, or passes it: below 1 fails.
double Margin(const ContrastReading& reading) {
    // Puts uses with different limits on one scale: against 4.5, a text ratio of 4.0 gives 0.89
    // and is worse than a part's 3.2 against 3, which gives 1.07.
    return reading.ratio / LeastContrast(reading.pair->use);
}

}  // namespace

// CheckContrast spells these limits out in its messages, so the constants and that text must
// change together.
double LeastContrast(ContrastUse use) {
    return use == ContrastUse::text ? kTextContrast : kPartContrast;
}

// The order of the two colours does not matter. Equal colours give 1 and black on white 1.05 /
// 0.05, which is 21; the added 0.05 keeps the divisor above zero.
double ContrastRatio(std::uint32_t a, std::uint32_t b) {
    const double first = Luminance(a);
    const double second = Luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// For 0x808080 on white at 4.5, even white fails on the lighter side, so the darker 0x767676 is
// returned, at about 4.54.
std::uint32_t NearestPassingColour(std::uint32_t foreground, std::uint32_t background,
                                   double least) {
    const Hsl colour = ToHsl(foreground);
    const std::optional<std::uint32_t> darker = PassingTowards(colour, 0, background, least);
    const std::optional<std::uint32_t> lighter = PassingTowards(colour, 1, background, least);
    // Black or white reaches at least about 4.58 on any background, so white as a last resort
    // matters only for a higher limit.
    if (!darker) return lighter.value_or(0xFFFFFF);
    if (!lighter) return *darker;
    // Distances are taken from the rounded colours; on a tie the darker one wins.
    const double towardsDark = colour.lightness - ToHsl(*darker).lightness;
    const double towardsLight = ToHsl(*lighter).lightness - colour.lightness;
    return towardsDark <= towardsLight ? *darker : *lighter;
}

std::string RatioText(double ratio) {
    // Rounds down, so that a failing 4.499 reads 4.49 and not 4.50; the small addition keeps an
    // exact 4.35 from slipping to 4.34 through binary error.
    const long hundredths = static_cast<long>(std::floor(ratio * 100 + 1e-9));
    // A single digit needs its zero back: 405 hundredths leave "5", written as 4.05:1.
    const std::string fraction = std::to_string(hundredths % 100);
    return std::to_string(hundredths / 100) + "." + (fraction.size() < 2 ? "0" : "") + fraction +
           ":1";
}

// Readings come in the schema's order and point at its pairs, so the schema must outlive them.
std::vector<ContrastReading> ReadThemeContrast(const ThemeFolder& theme,
                                               const ThemeSchema& schema) {
    std::vector<ContrastReading> readings;
    ThemeColours colours(theme, schema);
    for (const ContrastPair& pair : schema.contrast) {
        std::optional<SideColour> foreground = colours.Read(pair.foreground);
        std::optional<SideColour> background = colours.Read(pair.background);
        if (!foreground || !background) continue;
        // One mistake is kept for each reading, the foreground's before the background's.
        std::optional<FindingPlace> hiddenBy = foreground->hiddenBy
                                                   ? std::move(foreground->hiddenBy)
                                                   : std::move(background->hiddenBy);
        readings.push_back({&pair, foreground->rgb, background->rgb,
                            ContrastRatio(foreground->rgb, background->rgb),
                            std::move(foreground->place), std::move(background->place),
                            std::move(foreground->name), std::move(background->name),
                            std::move(hiddenBy)});
    }
    return readings;
}

// Passing readings compete too, so a theme without failures still has a worst one. The first wins
// a tie, and there is none when no pair could be read.
std::optional<ContrastReading> WorstContrast(const ThemeFolder& theme, const ThemeSchema& schema) {
    const std::vector<ContrastReading> readings = ReadThemeContrast(theme, schema);
    const auto worst = std::min_element(
        readings.begin(), readings.end(),
        [](const ContrastReading& a, const ContrastReading& b) { return Margin(a) < Margin(b); });
    if (worst == readings.end()) return std::nullopt;
    return *worst;
}

void CheckContrast(const ThemeFolder& theme, const ThemeSchema& schema,
                   std::vector<LintFinding>& found, std::vector<CausedFinding>& caused) {
    for (const ContrastReading& reading : ReadThemeContrast(theme, schema)) {
        const ContrastUse use = reading.pair->use;
        // Judged on the unrounded ratio; one exactly at the limit passes.
        if (reading.ratio >= LeastContrast(use)) continue;
        // Where the theme sets the foreground, else the background, else its common file.
        const ColourPlace& place = !reading.foregroundPlace.file.empty() ? reading.foregroundPlace
                                                                         : reading.backgroundPlace;
        const std::u16string file =
            !place.file.empty() ? place.file : JoinPath({theme.name, kCommon, u"skin.ini"});
        const std::uint32_t passing =
            NearestPassingColour(reading.foreground, reading.background, LeastContrast(use));
        LintFinding finding = MakeFinding(
            file, place.line, place.column, "low-contrast",
            platform::EncodeUtf8(reading.pair->name) + ": " + reading.foregroundName + " " +
                HexRgb(reading.foreground) + " on " + reading.backgroundName + " " +
                HexRgb(reading.background) + " has a contrast of " + RatioText(reading.ratio) +
                (use == ContrastUse::text ? ", below the 4.5:1 that text needs"
                                          : ", below the 3:1 that a part of the interface needs"),
            "write " + HexRgb(passing) + ", the nearest colour of the same hue, which reaches " +
                RatioText(ContrastRatio(passing, reading.background)) +
                ", or change the colour it is drawn on");
        finding.endColumn = place.line == 0 ? 0 : place.endColumn;
        // A low contrast that comes from a hidden key is kept apart, together with the mistake
        // that hides it.
        if (reading.hiddenBy)
            caused.push_back({std::move(finding), *reading.hiddenBy});
        else
            found.push_back(std::move(finding));
    }
}

}  // namespace veneerkit::tool
