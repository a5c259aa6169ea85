// The menu bar in the theme's colours: its background by the menu's own brush, its one item
// (Themes) drawn by the window, as Win32 lets only an owner-drawn item take colours of its own.
#ifndef VENEERKIT_VIEWER_MENU_BAR_H
#define VENEERKIT_VIEWER_MENU_BAR_H

#include <windows.h>

#include "platform/win32/unique_handle.h"

namespace viewer {

using veneerkit::platform::UniqueBrush;

struct MenuBarColours {
    COLORREF background = 0;
    COLORREF text = 0;
    COLORREF open = 0;  // behind the item while its menu is open or the mouse is over it
};

class ThemedMenuBar {
public:
    // A bar whose one item opens popup; its label is "&Themes".
    ThemedMenuBar(HMENU bar, HMENU popup);
    // Takes the colours and has the window draw the bar again.
    void Apply(HWND window, const MenuBarColours& colours);

    // What the window answers WM_MEASUREITEM, WM_DRAWITEM and WM_MENUCHAR with for the bar; false
    // when the message is not about the bar.
    bool Measure(HWND window, MEASUREITEMSTRUCT& item) const;
    bool Draw(const DRAWITEMSTRUCT& item) const;
    // The item's access key, which an owner-drawn item leaves to its window to tell.
    bool AccessKey(WPARAM wParam, LPARAM lParam, LRESULT& result) const;

private:
    HMENU bar_;
    MenuBarColours colours_;
    UniqueBrush background_;
};

}  // namespace viewer

#endif
