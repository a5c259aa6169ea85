// What the window draws otherwise than the theme says, for the status bar to tell: an image that
// does not decode, a font that is not installed. (The colours the library reads otherwise are
// lint's to find.)
#ifndef VENEERKIT_VIEWER_DRAWN_OTHERWISE_H
#define VENEERKIT_VIEWER_DRAWN_OTHERWISE_H

#include <windows.h>

#include <string>
#include <vector>

namespace viewer {

struct DrawnImage {
    const wchar_t* what;  // "the button image"
    std::wstring file;    // as GetSkinsFile named it; empty when the theme names none
    bool decoded = false;
    const wchar_t* instead;  // "text buttons"
};

// One line for each image the theme names that was not drawn, and for each font name the window
// asked for that is not installed, with the face drawn instead: "drawn with Tahoma: Consolas is not
// installed". Each font is named once, however many parts of the window use it.
std::vector<std::wstring> DrawnOtherwise(const std::vector<DrawnImage>& images,
                                         const std::vector<std::pair<std::wstring, HFONT>>& fonts);

}  // namespace viewer

#endif
