// What a host's window takes from the selected theme, read row by row from the table of the keys
// a host reads (host_keys.inc), with its fallbacks and bounds. The same code serves the viewer,
// which asks the library's exports, and the preview page, which asks the library's core.
#ifndef VENEERKIT_HOST_LOOK_HOST_LOOK_H
#define VENEERKIT_HOST_LOOK_HOST_LOOK_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace host_look {

enum class HostKey {
#define HOST_KEY(id, module, section, key, kind, orCommon, fallback, number, text, low, high) id,
#include "host_keys.inc"
#undef HOST_KEY
    none
};
inline constexpr std::size_t kHostKeyCount = static_cast<std::size_t>(HostKey::none);

// period: milliseconds, where 0 means "never": a caret's blink.
enum class HostKind { colour, text, integer, period, file, rectangle };

struct HostKeyRow {
    HostKey id;
    const char16_t* module;
    const char16_t* section;
    const char16_t* key;  // empty for a rectangle: Left, Top, Width and Height
    HostKind kind;
    bool orCommon;     // asked with useCommon = 1
    HostKey fallback;  // an earlier row whose value is the default, or none
    std::int32_t
        number;  // the default of a colour (0x00BBGGRR, as the library gives it) or integer
    const char16_t* text;  // the default of a text
    std::int32_t low;
    std::int32_t high;
};

extern const std::array<HostKeyRow, kHostKeyCount> kHostKeys;

// A rectangle as GetControlPos gives it; a width or height of 0 means the theme sets none.
struct Box {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The queries a host makes, each as the export of the same name answers it; texts are copied.
class HostQueries {
public:
    virtual ~HostQueries() = default;
    virtual std::u16string Option(const char16_t* module, const char16_t* section,
                                  const char16_t* key, const std::u16string& fallback,
                                  bool useCommon) = 0;
    // The full path of an existing file inside the theme, or empty.
    virtual std::u16string File(const char16_t* module, const char16_t* section,
                                const char16_t* key, bool useCommon) = 0;
    virtual std::int32_t Color(const char16_t* module, const char16_t* section, const char16_t* key,
                               std::int32_t fallback, bool useCommon) = 0;
    virtual std::int32_t Integer(const char16_t* module, const char16_t* section,
                                 const char16_t* key, std::int32_t fallback, bool useCommon) = 0;
    virtual Box Position(const char16_t* module, const char16_t* section, bool useCommon) = 0;
};

struct HostValue {
    std::u16string text;      // text and file
    std::int32_t number = 0;  // colour (0x00BBGGRR), integer and period
    Box box;                  // rectangle
};

struct HostLook {
    std::array<HostValue, kHostKeyCount> values;

    const HostValue& operator[](HostKey key) const { return values[static_cast<std::size_t>(key)]; }
    std::int32_t Number(HostKey key) const { return (*this)[key].number; }
    const std::u16string& Text(HostKey key) const { return (*this)[key].text; }
    const Box& Rectangle(HostKey key) const { return (*this)[key].box; }
};

// A caret that blinks faster than 100 ms is no easier to see, and redrawing it a thousand times a
// second costs a fifth of a processor: 1 to 99 ms is taken as 100. As Windows has it, a period of
// 0 or less (or past the row's high bound) is a caret that stays: 0.
std::int32_t CaretBlinkPeriod(std::int32_t themeMs, const HostKeyRow& row);

// Reads every row in order; systemBlinkMs is the period a theme without one gets.
HostLook ReadHostLook(HostQueries& queries, std::int32_t systemBlinkMs);

// The sample the editor pane shows, its selection (from the start of the first line to
// selectionEndColumn of the last, tabs expanded; lines counted from 0) and the toolbar's buttons.
extern const std::array<const char16_t*, 10> kSampleLines;
inline constexpr int kSelectionFirstLine = 4;
inline constexpr int kSelectionLastLine = 6;
inline constexpr int kSelectionEndColumn = 8;
extern const std::array<const char16_t*, 4> kButtonLabels;

// The window's fixed measures, in pixels: the toolbar's height when the theme gives none, the
// margin around text, the button's inset from the toolbar's edges, the gutter's digits.
inline constexpr int kDefaultToolbarHeight = 32;
inline constexpr int kTextMargin = 6;
inline constexpr int kButtonInset = 2;
inline constexpr int kGutterDigits = 3;
// The status bar is its font's line height and this tall.
inline constexpr int kStatusPadding = 8;
// The caret's width, and the weight (of 255) of the line numbers' colour in the gutter's shade
// and of the status text's colour in the status bar's top rule.
inline constexpr int kCaretWidth = 2;
inline constexpr int kGutterShade = 24;
inline constexpr int kStatusRuleShade = 64;

std::u16string ExpandTabs(const std::u16string& line, int tabWidth);

// The size an image is drawn at in a box: its own, or scaled down to fit keeping its proportions
// (a pixel at least each way).
struct DrawnSize {
    int width = 0;
    int height = 0;
};
DrawnSize FittedSize(int imageWidth, int imageHeight, int boxWidth, int boxHeight);

}  // namespace host_look

#endif
