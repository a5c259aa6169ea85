/*
 * Reads the look of the selected theme through the library's exported functions and offers it in
 * Win32 types. ReadViewerLook hands ReadHostLook an ExportQueries, which turns each query into a
 * library call, and ColorOf and FontOf pick values from the finished look. The text conversions
 * rest on wchar_t having 16 bits, as on Windows.
 */
#include "viewer_look.h"

#include <veneerkit/veneerkit.h>

namespace viewer {

const wchar_t kMainModule[] = L"main";
const wchar_t kEditorModule[] = L"editor";

std::wstring Wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

// Views the same memory without a copy, so the result lasts only as long as text does.
const wchar_t* Wide(const char16_t* text) {
    return reinterpret_cast<const wchar_t*>(text);
}

COLORREF ColorOf(const HostLook& look, HostKey key) {
    // No channels are swapped, so the number must already be in COLORREF order.
    return static_cast<COLORREF>(look.Number(key));
}

FontChoice FontOf(const HostLook& look, HostKey name, HostKey points) {
    return FontChoice{Wide(look.Text(name)), look.Number(points)};
}

namespace {

std::u16string Narrow(const wchar_t* text) {
    // A string cannot be built from a null pointer, so null becomes empty.
    return text != nullptr ? std::u16string(reinterpret_cast<const char16_t*>(text))
                           : std::u16string();
}

// Every text result belongs to the library and lasts only until the module's next query of its
// kind, so each is copied before the next call.
class ExportQueries : public host_look::HostQueries {
public:
    std::u16string Option(const char16_t* module, const char16_t* section, const char16_t* key,
                          const std::u16string& fallback, bool useCommon) override {
        const wchar_t* text = GetSkinsOption(Wide(module), Wide(section), Wide(key),
                                             Wide(fallback.c_str()), useCommon ? 1 : 0);
        // Only null brings the fallback; an empty text is returned as empty.
        return text != nullptr ? Narrow(text) : fallback;
    }
    std::u16string File(const char16_t* module, const char16_t* section, const char16_t* key,
                        bool useCommon) override {
        return Narrow(GetSkinsFile(Wide(module), Wide(section), Wide(key), L"", useCommon ? 1 : 0));
    }
    std::int32_t Color(const char16_t* module, const char16_t* section, const char16_t* key,
                       std::int32_t fallback, bool useCommon) override {
        return GetSkinsColor(Wide(module), Wide(section), Wide(key), fallback, useCommon ? 1 : 0);
    }
    std::int32_t Integer(const char16_t* module, const char16_t* section, const char16_t* key,
                         std::int32_t fallback, bool useCommon) override {
        return GetSkinsToInt(Wide(module), Wide(section), Wide(key), fallback, useCommon ? 1 : 0);
    }
    host_look::Box Position(const char16_t* module, const char16_t* section,
                            bool useCommon) override {
        host_look::Box box;
        // Zeros stand for whatever the call does not write, as its outcome is not looked at.
        int left = 0, top = 0, width = 0, height = 0;
        GetControlPos(Wide(module), Wide(section), &left, &top, &width, &height, useCommon ? 1 : 0);
        box.left = left;
        box.top = top;
        box.width = width;
        box.height = height;
        return box;
    }
};

}  // namespace

HostLook ReadViewerLook() {
    ExportQueries queries;
    // For a caret that does not blink Windows returns INFINITE, which arrives here as -1.
    return host_look::ReadHostLook(queries, static_cast<int>(GetCaretBlinkTime()));
}

}  // namespace viewer
