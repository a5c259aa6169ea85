// Everything the viewer's window takes from the selected theme, read through the library's
// exports as the table of the keys a host reads says (docs/viewer.md lists each key).
#ifndef VENEERKIT_VIEWER_VIEWER_LOOK_H
#define VENEERKIT_VIEWER_VIEWER_LOOK_H

#include <windows.h>

#include <string>

#include "host_look.h"

namespace viewer {

using host_look::HostKey;
using host_look::HostLook;

extern const wchar_t kMainModule[];
extern const wchar_t kEditorModule[];

struct FontChoice {
    std::wstring name;
    int points = 9;
};

// The library's texts are UTF-16, as wchar_t is on Windows.
std::wstring Wide(const std::u16string& text);
const wchar_t* Wide(const char16_t* text);

// The colour of a key, a COLORREF already: red in bits 0-7, green in 8-15, blue in 16-23.
COLORREF ColorOf(const HostLook& look, HostKey key);
FontChoice FontOf(const HostLook& look, HostKey name, HostKey points);

// Reads the look of the theme whose skins the two modules hold now.
HostLook ReadViewerLook();

}  // namespace viewer

#endif
