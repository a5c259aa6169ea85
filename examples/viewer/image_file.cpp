/*
 * Decodes a picture through WIC into a 32-bit premultiplied DIB section, and turns such a bitmap
 * into an icon or blends it onto a device context. Loading checks the file's size before a decoder
 * opens it and the picture's sides before memory for its pixels is set aside; a failure at either
 * step, or later, gives an empty Image. The icon and drawing calls do nothing with an empty Image
 * and rely on premultiplied pixels, because both the downscaling and AlphaBlend read them that
 * way.
 */
#include "image_file.h"

#include <wincodec.h>

#include <algorithm>

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb/stb_image_resize.h>

#include "host_look.h"

namespace viewer {

namespace {

// The limit itself still passes: a file of exactly 4194304 bytes is decoded.
constexpr LONGLONG kMaxFileBytes = 4 * 1024 * 1024;
// Bounds a decoded picture to 2048 * 2048 * 4 = 16777216 bytes, so the stride and size sums below
// fit their 32-bit types.
constexpr UINT kMaxSide = 2048;
// The largest icon Windows draws.
constexpr int kMaxIconSide = 256;

// Releases a COM interface pointer.
template <typename Interface>
class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    // Two holders of one pointer would each release the same single reference.
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    // For COM out parameters. The callee overwrites the pointer without releasing what was there,
    // so each holder is to be filled once.
    Interface** Receive() { return &pointer_; }
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }

private:
    Interface* pointer_ = nullptr;
};

// A 32-bit top-down DIB section of that size, all transparent, and where its pixels are.
Image TransparentImage(int width, int height, BYTE** pixels) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory, which the row arithmetic in ScaledDown
    // and the copy from WIC both count on.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Image image;
    // The pixel memory belongs to the bitmap, so the pointer handed out is good only while the
    // returned Image, or the one it is moved to, lives.
    image.bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    // On failure pixels is left as it was, so callers test the image before they touch it.
    if (!image) return image;
    *pixels = static_cast<BYTE*>(bits);
    std::fill_n(*pixels, static_cast<std::size_t>(width) * height * 4, BYTE{0});
    image.width = width;
    image.height = height;
    return image;
}

// The image scaled down to fit a square of side pixels, keeping its proportions, centred on it.
Image ScaledDown(const Image& image, int side) {
    DIBSECTION source{};
    // GetObjectW fills a whole DIBSECTION only for a DIB section; for another kind of bitmap it
    // returns a smaller size and there are no bits to read.
    if (GetObjectW(image.bitmap.get(), sizeof source, &source) != sizeof source ||
        source.dsBm.bmBits == nullptr) {
        return {};
    }
    // The smaller ratio makes both sides fit: 512 x 256 into a side of 128 gives min(0.25, 0.5) =
    // 0.25, hence 128 x 64.
    const double scale =
        std::min(static_cast<double>(side) / image.width, static_cast<double>(side) / image.height);
    // The cast cuts fractions off, so a thin picture could lose a side: 2048 x 4 into 256 gives a
    // height of 0.5, cut to 0 and raised to 1.
    const int width = std::clamp(static_cast<int>(image.width * scale), 1, side);
    const int height = std::clamp(static_cast<int>(image.height * scale), 1, side);
    BYTE* pixels = nullptr;
    Image scaled = TransparentImage(side, side, &pixels);
    if (!scaled) return scaled;
    const int stride = side * 4;
    // The first byte of the centred area: 128 x 64 in a square of 128 starts (128 - 64) / 2 = 32
    // rows down. Rows still advance by the stride of the whole square.
    BYTE* box = pixels + (side - height) / 2 * stride + (side - width) / 2 * 4;
    // Premultiplied pixels average as they are, each channel alike.
    if (!stbir_resize_uint8_generic(static_cast<const unsigned char*>(source.dsBm.bmBits),
                                    image.width, image.height, image.width * 4, box, width, height,
                                    stride, 4, 3, STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP,
                                    STBIR_FILTER_MITCHELL, STBIR_COLORSPACE_LINEAR, nullptr)) {
        return {};
    }
    // The filter overshoots a little at sharp edges; a colour above its alpha is none.
    for (BYTE* pixel = pixels; pixel != pixels + stride * side; pixel += 4) {
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = std::min(pixel[channel], pixel[3]);
    }
    return scaled;
}

// Looks the path up without opening it; a missing file or a folder counts as not fitting.
bool FitsInMemory(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
    // The high half is widened before the shift, since a 32-bit value cannot be shifted by 32.
    const LONGLONG size = (static_cast<LONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && size <= kMaxFileBytes;
}

}  // namespace

Image LoadImageFile(const std::wstring& path) {
    Image image;
    if (path.empty() || !FitsInMemory(path)) return image;
    ComPointer<IWICImagingFactory> factory;
    ComPointer<IWICBitmapDecoder> decoder;
    ComPointer<IWICBitmapFrameDecode> frame;
    ComPointer<IWICFormatConverter> converter;
    UINT width = 0, height = 0;
    // The chain stops at the first failure, so no holder is used before it is filled, and an
    // oversized picture is turned away before its pixels are converted.
    if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IWICImagingFactory,
                                reinterpret_cast<void**>(factory.Receive()))) ||
        FAILED(factory->CreateDecoderFromFilename(path.c_str(), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand,
                                                  decoder.Receive())) ||
        FAILED(decoder->GetFrame(0, frame.Receive())) || FAILED(frame->GetSize(&width, &height)) ||
        width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        FAILED(factory->CreateFormatConverter(converter.Receive())) ||
        FAILED(converter->Initialize(frame.get(), GUID_WICPixelFormat32bppPBGRA,
                                     WICBitmapDitherTypeNone, nullptr, 0,
                                     WICBitmapPaletteTypeCustom))) {
        return image;
    }
    BYTE* pixels = nullptr;
    Image decoded = TransparentImage(static_cast<int>(width), static_cast<int>(height), &pixels);
    if (!decoded) return image;
    const UINT stride = width * 4;
    // A damaged file can pass the calls above and fail only here, where the pixels are read; the
    // partly filled bitmap is then dropped.
    if (FAILED(converter->CopyPixels(nullptr, stride, stride * height, pixels))) {
        return image;
    }
    return decoded;
}

UniqueIcon IconOf(const Image& image, int side) {
    if (!image) return {};
    side = std::clamp(side, 1, kMaxIconSide);
    // ScaledDown returns a square of exactly side pixels or an empty image, so this recursion goes
    // one level deep and a failed scaling ends as an empty icon.
    if (image.width > side || image.height > side) return IconOf(ScaledDown(image, side), side);
    UniqueBitmap mask(CreateBitmap(image.width, image.height, 1, 1, nullptr));
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask.get();
    info.hbmColor = image.bitmap.get();
    // CreateIconIndirect copies both bitmaps, so the mask can go at the end of this call and the
    // image stays with its owner.
    return UniqueIcon(CreateIconIndirect(&info));
}

namespace {

void Blend(HDC target, const Image& image, int left, int top, int width, int height) {
    HDC source = CreateCompatibleDC(target);
    const HGDIOBJ previous = SelectObject(source, image.bitmap.get());
    // A constant alpha of 255 leaves the blending to each pixel's own alpha.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(target, left, top, width, height, source, 0, 0, image.width, image.height, blend);
    // The bitmap must leave the device context before that is deleted, and before another context
    // can select it.
    SelectObject(source, previous);
    DeleteDC(source);
}

}  // namespace

void StretchImage(HDC target, const Image& image, const RECT& box) {
    if (!image || box.right <= box.left || box.bottom <= box.top) return;
    Blend(target, image, box.left, box.top, box.right - box.left, box.bottom - box.top);
}

void DrawImage(HDC target, const Image& image, int left, int top, int width, int height) {
    if (!image || width <= 0 || height <= 0) return;
    const host_look::DrawnSize drawn =
        host_look::FittedSize(image.width, image.height, width, height);
    // Half of the space left over goes before the image: 64 pixels drawn in a box of 100 start 18
    // from its left.
    Blend(target, image, left + (width - drawn.width) / 2, top + (height - drawn.height) / 2,
          drawn.width, drawn.height);
}

}  // namespace viewer
