#include "viewer_look.h"

#include <veneerkit/veneerkit.h>

#include <algorithm>

namespace viewer {

const wchar_t kMainModule[] = L"main";
const wchar_t kEditorModule[] = L"editor";

namespace {

// useCommon: let the theme's common skin.ini answer where the module's file has no value, first
// from the same section, then from the first section that has the key.
constexpr int kOwnOnly = 0;
constexpr int kOrCommon = 1;

// Every text result belongs to the library and lasts only until the module's next query of its
// kind, so each is copied before the next call.
std::wstring Text(const wchar_t* module, const wchar_t* section, const wchar_t* key,
                  const std::wstring& fallback, int useCommon) {
    const wchar_t* text = GetSkinsOption(module, section, key, fallback.c_str(), useCommon);
    return text != nullptr ? std::wstring(text) : fallback;
}

// The full path of an existing file inside the theme, or empty.
std::wstring File(const wchar_t* module, const wchar_t* section, const wchar_t* key,
                  int useCommon) {
    const wchar_t* path = GetSkinsFile(module, section, key, L"", useCommon);
    return path != nullptr ? std::wstring(path) : std::wstring();
}

// The library's colour has red in bits 0-7, green in 8-15 and blue in 16-23: a COLORREF already.
COLORREF Color(const wchar_t* module, const wchar_t* section, const wchar_t* key, COLORREF fallback,
               int useCommon) {
    const int value = GetSkinsColor(module, section, key, static_cast<int>(fallback), useCommon);
    return static_cast<COLORREF>(value) & 0x00FFFFFF;
}

int Integer(const wchar_t* module, const wchar_t* section, const wchar_t* key, int fallback,
            int useCommon) {
    return GetSkinsToInt(module, section, key, fallback, useCommon);
}

// Kept within what GDI draws, so that no sum of two overflows; a negative size is none.
constexpr int kMaxCoordinate = 16384;

Box Position(const wchar_t* module, const wchar_t* section) {
    Box box;
    GetControlPos(module, section, &box.left, &box.top, &box.width, &box.height, kOwnOnly);
    box.left = std::clamp(box.left, -kMaxCoordinate, kMaxCoordinate);
    box.top = std::clamp(box.top, -kMaxCoordinate, kMaxCoordinate);
    box.width = std::clamp(box.width, 0, kMaxCoordinate);
    box.height = std::clamp(box.height, 0, kMaxCoordinate);
    return box;
}

// A size the window can draw: fonts from 6 to 72 points.
int Points(int points, int fallback) {
    return points >= 6 && points <= 72 ? points : fallback;
}

FontChoice Font(const wchar_t* module, const wchar_t* section, const FontChoice& fallback) {
    FontChoice font;
    font.name = Text(module, section, L"FontName", fallback.name, kOrCommon);
    if (font.name.empty()) font.name = fallback.name;
    font.points =
        Points(Integer(module, section, L"FontSize", fallback.points, kOrCommon), fallback.points);
    return font;
}

// A caret blinking faster than this is no easier to see, and redrawing it a thousand times a
// second costs a fifth of a processor.
constexpr int kMinCaretBlinkMs = 100;
constexpr int kMaxCaretBlinkMs = 10000;

// Windows' own convention: a blink time of INFINITE or none means a caret that stays.
int CaretBlinkPeriod(int themeMs) {
    if (themeMs <= 0 || themeMs > kMaxCaretBlinkMs) return 0;
    return std::max(themeMs, kMinCaretBlinkMs);
}

}  // namespace

ViewerLook ReadViewerLook() {
    // The theme-wide choices, from the common skin (no module has these sections of its own).
    const COLORREF commonBackground =
        Color(kMainModule, L"Colors", L"Background", RGB(0xF0, 0xF0, 0xF0), kOrCommon);
    const COLORREF commonText = Color(kMainModule, L"Colors", L"Text", RGB(0, 0, 0), kOrCommon);
    const COLORREF commonAccent =
        Color(kMainModule, L"Colors", L"Accent", RGB(0x00, 0x78, 0xD7), kOrCommon);
    const FontChoice commonFont = Font(kMainModule, L"Fonts", FontChoice{L"Segoe UI", 9});

    ViewerLook look;
    look.window = Position(kMainModule, L"MainWindow");
    look.title = Text(kMainModule, L"MainWindow", L"Title", L"Veneerkit viewer", kOwnOnly);
    look.background = Color(kMainModule, L"MainWindow", L"Background", commonBackground, kOrCommon);
    look.iconFile = File(kMainModule, L"MainWindow", L"Icon", kOrCommon);

    look.toolbar = Position(kMainModule, L"Toolbar");
    look.toolbarBackground =
        Color(kMainModule, L"Toolbar", L"Background", commonBackground, kOrCommon);
    look.toolbarFont = Font(kMainModule, L"Toolbar", commonFont);
    look.buttonImageFile = File(kMainModule, L"Toolbar", L"ButtonImage", kOwnOnly);
    if (look.buttonImageFile.empty())
        look.buttonImageFile = File(kMainModule, L"Button", L"Image", kOwnOnly);
    look.buttonText = Color(kMainModule, L"Button", L"TextColor", commonText, kOrCommon);
    look.buttonHover = Color(kMainModule, L"Button", L"HoverColor", commonAccent, kOrCommon);
    look.buttonPadding = Integer(kMainModule, L"Button", L"Padding", 6, kOrCommon);
    if (look.buttonPadding < 0 || look.buttonPadding > 64) look.buttonPadding = 6;

    look.editor = Position(kEditorModule, L"Editor");
    look.editorBackground =
        Color(kEditorModule, L"Editor", L"Background", commonBackground, kOrCommon);
    look.editorText = Color(kEditorModule, L"Editor", L"Text", commonText, kOrCommon);
    look.selection = Color(kEditorModule, L"Editor", L"Selection", commonAccent, kOrCommon);
    look.lineNumbers = Color(kEditorModule, L"Editor", L"LineNumbers", commonText, kOrCommon);
    look.gutterFile = File(kEditorModule, L"Editor", L"Gutter", kOwnOnly);
    look.tabWidth = Integer(kEditorModule, L"Editor", L"TabWidth", 4, kOrCommon);
    if (look.tabWidth < 1 || look.tabWidth > 16) look.tabWidth = 4;
    look.editorFont = Font(kEditorModule, L"Editor", commonFont);
    look.caret = Color(kEditorModule, L"Caret", L"Color", look.editorText, kOwnOnly);
    look.caretBlinkMs = CaretBlinkPeriod(Integer(kEditorModule, L"Caret", L"BlinkMs",
                                                 static_cast<int>(GetCaretBlinkTime()), kOwnOnly));

    look.statusBackground = commonBackground;
    look.statusText = commonText;
    look.statusFont = commonFont;
    return look;
}

}  // namespace viewer
