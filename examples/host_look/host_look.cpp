/*
 * Reads a theme into one HostLook: ReadHostLook walks the rows of kHostKeys in table order, puts
 * each question to the HostQueries it is given and settles the answer by the row's kind, default
 * and bounds. The order matters, since a row may take its default from the value of an earlier
 * one. The sample lines, the button labels, the tab expansion and the image fitting need no theme
 * and keep no state.
 */
#include "host_look.h"

#include <algorithm>

namespace host_look {

// The enum HostKey expands the same list, so a row's position equals its id and the array's size
// follows the list.
const std::array<HostKeyRow, kHostKeyCount> kHostKeys = {{
#define HOST_KEY(id, module, section, key, kind, orCommon, fallback, number, text, low, high) \
    {HostKey::id, module, section, key, HostKind::kind, orCommon, HostKey::fallback,          \
     number,      text,   low,     high},
#include "host_keys.inc"
#undef HOST_KEY
}};

const std::array<const char16_t*, 10> kSampleLines = {
    u"// Every colour, font and image here comes from the theme.",
    u"#include <veneerkit/veneerkit.h>",
    u"",
    u"int main(void) {",
    u"\tif (!InitializeLibrary(L\"editor\"))",
    u"\t\treturn 1;",
    u"\tint selection = GetSkinsColor(L\"editor\",",
    u"\t\tL\"Editor\", L\"Selection\", 0, 1);",
    u"\treturn selection != 0;",
    u"}",
};

const std::array<const char16_t*, 4> kButtonLabels = {u"New", u"Open", u"Save", u"Find"};

namespace {

// Kept within what GDI draws, so that no sum of two overflows; a negative size is none.
constexpr std::int32_t kMaxCoordinate = 16384;

// Each field is bounded by itself, so left plus width may still reach 32768.
Box Clamped(Box box) {
    box.left = std::clamp(box.left, -kMaxCoordinate, kMaxCoordinate);
    box.top = std::clamp(box.top, -kMaxCoordinate, kMaxCoordinate);
    box.width = std::clamp(box.width, 0, kMaxCoordinate);
    box.height = std::clamp(box.height, 0, kMaxCoordinate);
    return box;
}

}  // namespace

std::int32_t CaretBlinkPeriod(std::int32_t themeMs, const HostKeyRow& row) {
    // Tested before the low bound is applied, or a caret set to stay, 0, would be raised to
    // row.low and blink.
    if (themeMs <= 0 || themeMs > row.high) return 0;
    return std::max(themeMs, row.low);
}

HostLook ReadHostLook(HostQueries& queries, std::int32_t systemBlinkMs) {
    HostLook look;
    for (const HostKeyRow& row : kHostKeys) {
        HostValue& value = look.values[static_cast<std::size_t>(row.id)];
        // Points into look itself: a fallback row placed later in the table would still hold 0 and
        // empty text here.
        const HostValue* fallback = row.fallback == HostKey::none ? nullptr : &look[row.fallback];
        const std::int32_t number = fallback != nullptr ? fallback->number : row.number;
        switch (row.kind) {
            case HostKind::colour:
                // Red in bits 0-7, green in 8-15, blue in 16-23; nothing above.
                value.number =
                    queries.Color(row.module, row.section, row.key, number, row.orCommon) &
                    0x00FFFFFF;
                break;
            case HostKind::text: {
                // A text row without a fallback needs a non-null text, as a string is built from
                // it.
                const std::u16string defaultText = fallback != nullptr ? fallback->text : row.text;
                value.text =
                    queries.Option(row.module, row.section, row.key, defaultText, row.orCommon);
                // An empty answer counts as no answer, so a theme cannot blank a text that has a
                // default.
                if (value.text.empty()) value.text = defaultText;
                break;
            }
            case HostKind::integer:
                value.number =
                    queries.Integer(row.module, row.section, row.key, number, row.orCommon);
                // Out of bounds means the default, not the nearest bound: with bounds 1 to 64 and
                // default 12, 500 gives 12. The default itself is not checked.
                if (value.number < row.low || value.number > row.high) value.number = number;
                break;
            case HostKind::period:
                // The system's period passes the same bounds when it is the answer, so -1 from
                // there also gives 0.
                value.number = CaretBlinkPeriod(
                    queries.Integer(row.module, row.section, row.key, systemBlinkMs, row.orCommon),
                    row);
                break;
            case HostKind::file:
                value.text = queries.File(row.module, row.section, row.key, row.orCommon);
                if (value.text.empty() && fallback != nullptr) value.text = fallback->text;
                break;
            case HostKind::rectangle:
                value.box = Clamped(queries.Position(row.module, row.section, row.orCommon));
                break;
        }
    }
    return look;
}

std::u16string ExpandTabs(const std::u16string& line, int tabWidth) {
    std::u16string expanded;
    for (const char16_t unit : line) {
        if (unit != u'\t') {
            expanded += unit;
            continue;
        }
        // Fills up to the next tab stop: with tabs of 4, two spaces after 6 units, but four after
        // 8. tabWidth must be above 0, as it divides.
        expanded.append(tabWidth - static_cast<int>(expanded.size() % tabWidth), u' ');
    }
    return expanded;
}

DrawnSize FittedSize(int imageWidth, int imageHeight, int boxWidth, int boxHeight) {
    DrawnSize drawn{imageWidth, imageHeight};
    if (imageWidth <= boxWidth && imageHeight <= boxHeight) return drawn;
    // The tighter side decides: 400x100 in 100x50 has ratios 0.25 and 0.5, so it is drawn at
    // 100x25.
    const double scale = std::min(static_cast<double>(boxWidth) / imageWidth,
                                  static_cast<double>(boxHeight) / imageHeight);
    drawn.width = std::max(1, static_cast<int>(imageWidth * scale));
    // 1000x2 in 100x100 would round down to a height of 0; it is kept at 1.
    drawn.height = std::max(1, static_cast<int>(imageHeight * scale));
    return drawn;
}

}  // namespace host_look
