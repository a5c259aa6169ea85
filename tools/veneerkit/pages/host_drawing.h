// A theme drawn as the viewer draws its window: the frame and title, the toolbar and its buttons,
// the editor pane with the sample, its selection, gutter and caret, and the status bar. The
// values come through the library's core, row by row from the table of the keys a host reads,
// as the viewer asks the library's exports for them.
#pragma once

#include <string>
#include <string_view>

#include "host_look.h"
#include "pages/theme_image.h"

namespace veneerkit::tool {

struct HostDrawing {
    host_look::HostLook look;
    ThemeImage icon;
    ThemeImage buttonImage;
    ThemeImage gutter;
};

// The modules main and editor as they would see the theme in themeFolder.
HostDrawing ReadHostDrawing(const std::u16string& themeFolder, ImageEmbedder& images);

// An SVG element, status the status bar's text, of the window at scale 1 that shrinks to the width
// it is given; the host script places what the fonts' measures decide (buttons, lines, selection,
// gutter, status bar). With named, its parts carry ids (host-button-0 ...) and a link to
// #host-button-0 shows that button as under the mouse.
std::string HostSvg(const HostDrawing& drawing, std::u16string_view status, bool named);

}  // namespace veneerkit::tool
