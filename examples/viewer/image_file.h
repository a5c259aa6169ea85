// PNG and JPEG files (and any other format WIC decodes) as GDI bitmaps.
#ifndef VENEERKIT_VIEWER_IMAGE_FILE_H
#define VENEERKIT_VIEWER_IMAGE_FILE_H

#include <windows.h>

#include <string>

#include "platform/win32/unique_handle.h"

namespace viewer {

using veneerkit::platform::UniqueBitmap;
using veneerkit::platform::UniqueIcon;

struct Image {
    UniqueBitmap bitmap;  // 32-bit, top-down, alpha premultiplied (as AlphaBlend takes it)
    int width = 0;
    int height = 0;
    explicit operator bool() const { return static_cast<bool>(bitmap); }
};

// The decoded first frame of the file; empty for no file, a file WIC cannot decode, a file over
// 4 MB or an image over 2048 pixels a side, which a theme has no use for and would cost memory
// far beyond its size. COM must be initialised on the calling thread.
Image LoadImageFile(const std::wstring& path);

// An icon of the image at most side pixels a side (256 at most): a larger image is scaled down
// to fit, keeping its proportions, centred on a transparent square. The system hands every pixel
// of a window's icon to the window manager, which refuses one of 2048 pixels a side. Empty when
// the image is.
UniqueIcon IconOf(const Image& image, int side);

// Draws the image at its own size (or scaled to fit width x height, keeping its proportions when
// it is larger), centred in the box, blending its transparent parts with what lies beneath.
void DrawImage(HDC target, const Image& image, int left, int top, int width, int height);

// Draws the image stretched over the whole box.
void StretchImage(HDC target, const Image& image, const RECT& box);

}  // namespace viewer

#endif
