#include "image_file.h"

#include <wincodec.h>

#include <algorithm>

namespace viewer {

namespace {

constexpr LONGLONG kMaxFileBytes = 4 * 1024 * 1024;
constexpr UINT kMaxSide = 2048;

// Releases a COM interface pointer.
template <typename Interface>
class ComPointer {
public:
    ComPointer() = default;
    ~ComPointer() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    ComPointer(const ComPointer&) = delete;
    ComPointer& operator=(const ComPointer&) = delete;
    Interface** Receive() { return &pointer_; }
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }

private:
    Interface* pointer_ = nullptr;
};

bool FitsInMemory(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return false;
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
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    info.bmiHeader.biHeight = -static_cast<LONG>(height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    UniqueBitmap bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0));
    if (!bitmap) return image;
    const UINT stride = width * 4;
    if (FAILED(
            converter->CopyPixels(nullptr, stride, stride * height, static_cast<BYTE*>(pixels)))) {
        return image;
    }
    image.bitmap = std::move(bitmap);
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return image;
}

UniqueIcon IconOf(const Image& image) {
    if (!image) return {};
    UniqueBitmap mask(CreateBitmap(image.width, image.height, 1, 1, nullptr));
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask.get();
    info.hbmColor = image.bitmap.get();
    return UniqueIcon(CreateIconIndirect(&info));
}

namespace {

void Blend(HDC target, const Image& image, int left, int top, int width, int height) {
    HDC source = CreateCompatibleDC(target);
    const HGDIOBJ previous = SelectObject(source, image.bitmap.get());
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    AlphaBlend(target, left, top, width, height, source, 0, 0, image.width, image.height, blend);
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
    int drawnWidth = image.width;
    int drawnHeight = image.height;
    if (drawnWidth > width || drawnHeight > height) {
        const double scale = std::min(static_cast<double>(width) / image.width,
                                      static_cast<double>(height) / image.height);
        drawnWidth = std::max(1, static_cast<int>(image.width * scale));
        drawnHeight = std::max(1, static_cast<int>(image.height * scale));
    }
    Blend(target, image, left + (width - drawnWidth) / 2, top + (height - drawnHeight) / 2,
          drawnWidth, drawnHeight);
}

}  // namespace viewer
