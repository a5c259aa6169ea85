// Everything the viewer's window takes from the selected theme, read through the library's
// exports and copied at once (docs/viewer.md lists each key, its kind and its default).
#ifndef VENEERKIT_VIEWER_VIEWER_LOOK_H
#define VENEERKIT_VIEWER_VIEWER_LOOK_H

#include <windows.h>

#include <string>

namespace viewer {

extern const wchar_t kMainModule[];
extern const wchar_t kEditorModule[];

// A rectangle as GetControlPos gives it; a width or height of 0 means the theme sets none.
struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct FontChoice {
    std::wstring name;
    int points = 9;
};

struct ViewerLook {
    // main: [MainWindow]
    Box window;
    std::wstring title;
    COLORREF background = 0;
    std::wstring iconFile;
    // main: [Toolbar] and [Button]
    Box toolbar;
    COLORREF toolbarBackground = 0;
    FontChoice toolbarFont;
    std::wstring buttonImageFile;
    COLORREF buttonText = 0;
    COLORREF buttonHover = 0;
    int buttonPadding = 0;
    // editor: [Editor] and [Caret]
    Box editor;
    COLORREF editorBackground = 0;
    COLORREF editorText = 0;
    COLORREF selection = 0;
    COLORREF lineNumbers = 0;
    std::wstring gutterFile;
    int tabWidth = 4;
    FontChoice editorFont;
    COLORREF caret = 0;
    int caretBlinkMs = 0;  // 0: a steady caret; else 100 to 10000
    // The common skin's [Colors] and [Fonts], for the status bar.
    COLORREF statusBackground = 0;
    COLORREF statusText = 0;
    FontChoice statusFont;
};

// Reads the look of the theme whose skins the two modules hold now.
ViewerLook ReadViewerLook();

}  // namespace viewer

#endif
