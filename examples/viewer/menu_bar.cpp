/*
 * Draws the single item of a menu bar in given colours and answers the window's measuring, drawing
 * and access key messages for it. The constructor stores the label's address as the item's data,
 * and Measure and Draw know their item by that address, while AccessKey goes by the bar's handle.
 * Apply is to run before the first drawing, as Draw uses the colours it stored.
 */
#include "menu_bar.h"

#include <cwctype>

namespace viewer {

using veneerkit::platform::UniqueFont;

namespace {

const wchar_t kLabel[] = L"&Themes";
constexpr wchar_t kAccessKey = L't';
constexpr int kItemMargin = 8;

// The system's menu font: the bar keeps the system's height, which it measures with it.
UniqueFont MenuFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return UniqueFont(CreateFontIndirectW(&metrics.lfMenuFont));
}

}  // namespace

ThemedMenuBar::ThemedMenuBar(HMENU bar, HMENU popup) : bar_(bar) {
    // For an owner-drawn item the last argument is no text but a value that Windows hands back as
    // itemData.
    AppendMenuW(bar, MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(popup),
                reinterpret_cast<LPCWSTR>(kLabel));
}

void ThemedMenuBar::Apply(HWND window, const MenuBarColours& colours) {
    colours_ = colours;
    background_.reset(CreateSolidBrush(colours.background));
    MENUINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIM_BACKGROUND;
    // The menu keeps only the handle, so background_ must hold the brush for as long as the bar
    // paints with it.
    info.hbrBack = background_.get();
    SetMenuInfo(bar_, &info);
    DrawMenuBar(window);
}

bool ThemedMenuBar::Measure(HWND window, MEASUREITEMSTRUCT& item) const {
    if (item.CtlType != ODT_MENU || item.itemData != reinterpret_cast<ULONG_PTR>(kLabel))
        return false;
    HDC dc = GetDC(window);
    const UniqueFont font = MenuFont();
    // Measured in the font that Draw uses, or the label would not fit its item.
    const HGDIOBJ previous = SelectObject(dc, font.get());
    RECT box{};
    DrawTextW(dc, kLabel, -1, &box, DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    item.itemWidth = static_cast<UINT>(box.right - box.left + 2 * kItemMargin);
    item.itemHeight = static_cast<UINT>(box.bottom - box.top);
    return true;
}

bool ThemedMenuBar::Draw(const DRAWITEMSTRUCT& item) const {
    if (item.CtlType != ODT_MENU || item.itemData != reinterpret_cast<ULONG_PTR>(kLabel))
        return false;
    const bool open = (item.itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    // The stock DC brush takes its colour from the device context, so no brush has to be made and
    // deleted for each drawing.
    SetDCBrushColor(item.hDC, open ? colours_.open : colours_.background);
    FillRect(item.hDC, &item.rcItem, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    const UniqueFont font = MenuFont();
    const HGDIOBJ previous = SelectObject(item.hDC, font.get());
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, colours_.text);
    RECT text = item.rcItem;
    // The access key is underlined when the system shows keyboard cues.
    const UINT cues = (item.itemState & ODS_NOACCEL) != 0 ? DT_HIDEPREFIX : 0;
    DrawTextW(item.hDC, kLabel, -1, &text, DT_SINGLELINE | DT_CENTER | DT_VCENTER | cues);
    // The font is deleted when this method returns and must not be selected then.
    SelectObject(item.hDC, previous);
    return true;
}

bool ThemedMenuBar::AccessKey(WPARAM wParam, LPARAM lParam, LRESULT& result) const {
    if (reinterpret_cast<HMENU>(lParam) != bar_ ||
        std::towlower(static_cast<wint_t>(LOWORD(wParam))) != kAccessKey)
        return false;
    // The low word is the item's position, 0 for the only one, and the high word tells Windows to
    // carry it out.
    result = MAKELRESULT(0, MNC_EXECUTE);
    return true;
}

}  // namespace viewer
