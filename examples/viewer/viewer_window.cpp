/*
 * Runs one window that shows a sample toolbar, editor pane and status bar in the colours, fonts
 * and images of the selected theme. A load goes in two steps: LoadTheme has the modules read their
 * skins and fills look_, then ShowTheme pushes that look to the frame, menus, folder watch, caret
 * and linter. Painting reads look_ and the handles made from it, so a new theme needs no more than
 * a reload and a redraw. The folder watch and the linter report back through window messages, and
 * Handle turns those, timers and menu commands into reloads or repaints. Layout must run before
 * the panes are painted, since they share its rectangles.
 */
#include "viewer_window.h"

#include <veneerkit/veneerkit.h>
#include <windowsx.h>

#include <algorithm>
#include <iterator>

#include "drawn_otherwise.h"
#include "folder_mirror.h"

namespace viewer {

namespace {

const wchar_t kWindowClass[] = L"VeneerkitViewer";
// This and the next message lie in the range from WM_APP up, which Windows leaves to applications,
// so they can't clash with a system message.
constexpr UINT kThemeFolderChanged = WM_APP + 1;
constexpr UINT kLintEnded = WM_APP + 2;
// Timer ids are told apart by wParam in WM_TIMER, so the two must differ.
constexpr UINT_PTR kCaretTimer = 1;
constexpr UINT_PTR kReloadTimer = 2;
// Saving a file is often several writes in a row: one reload after the last of them.
constexpr UINT kReloadDelayMs = 100;
// The item for theme i has the id 1000 + i, so with 200 themes listed the last is 1199, well
// within 16 bits. Items that do nothing carry the id 0, below this range.
constexpr UINT kFirstThemeCommand = 1000;
// A menu taller than any screen helps no one, and WM_COMMAND carries 16 bits of an item's id.
constexpr uintptr_t kMaxMenuThemes = 200;
using host_look::kButtonInset;
using host_look::kButtonLabels;
using host_look::kCaretWidth;
using host_look::kDefaultToolbarHeight;
using host_look::kGutterDigits;
using host_look::kSampleLines;
using host_look::kSelectionEndColumn;
using host_look::kSelectionFirstLine;
using host_look::kSelectionLastLine;
using host_look::kTextMargin;

// Measures with the font selected in dc, so the caller selects it first. A length past the end of
// the text is cut to the text, so a column beyond a short line gives that line's whole width.
int TextWidth(HDC dc, const std::wstring& text, std::size_t length) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(std::min(length, text.size())), &size);
    return size.cx;
}

// The height is negative because GDI then takes it as the height of the characters and not of the
// whole cell. At 96 dots per inch, 9 points give 9 * 96 / 72 = 12, passed as -12. The caller owns
// the font.
UniqueFont MakeFont(const FontChoice& font) {
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(font.points, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return UniqueFont(CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                  DEFAULT_PITCH | FF_DONTCARE, font.name.c_str()));
}

// Recolours the DC's stock brush, so there is no brush to create or delete for each colour.
// FillRect leaves out the right and bottom edges, so boxes that share an edge don't overlap.
void Fill(HDC dc, const RECT& box, COLORREF color) {
    SetDCBrushColor(dc, color);
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

// The distance from one line to the next for the font selected in dc: the cell's height and the
// gap the font asks for between lines.
int LineHeight(HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

// A menu item shows "&" as the mark of its access key; "&&" is one "&".
// A tab parts an item's text from its shortcut: one in a theme's text is a space.
std::wstring MenuLabel(const std::wstring& text) {
    std::wstring label;
    for (const wchar_t unit : text)
        label += unit == L'&' ? std::wstring(L"&&") : std::wstring(1, unit == L'\t' ? L' ' : unit);
    return label;
}

// The first nine items get a digit as access key, and later ones none. "R&D" at index 0 becomes
// "&1 R&&D", and at index 9 just "R&&D".
std::wstring MenuText(const std::wstring& name, std::size_t index) {
    return (index < 9 ? L"&" + std::to_wstring(index + 1) + L" " : L"") + MenuLabel(name);
}

// The text is 12 characters, as in "23:59:59.999", and its ending null, so 16 units hold it.
std::wstring TimeOfDay() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t text[16];
    wsprintfW(text, L"%02u:%02u:%02u.%03u", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
    return text;
}

// FoldersOf takes what follows the last separator as the folder's name, so "skins\dark\" must
// become "skins\dark" first, or that name would be empty.
std::wstring WithoutTrailingSeparator(std::wstring path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

}  // namespace

ViewerWindow::ViewerWindow(std::wstring mirroredFolder)
    : mirroredFolder_(std::move(mirroredFolder)) {}

// The order matters here: the menus and the look come before the window, whose creation uses them,
// and the linter comes after it, because it is given the window's handle, but before ShowTheme,
// which starts it.
bool ViewerWindow::Open(HINSTANCE instance, int show) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = &ViewerWindow::Procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClass;
    if (!RegisterClassExW(&windowClass)) return false;

    // The window takes over this bar when it is created with it, and the popups belong to the bar,
    // so Windows destroys them with the window.
    HMENU bar = CreateMenu();
    themesMenu_ = CreatePopupMenu();
    menuBar_ = std::make_unique<ThemedMenuBar>(bar, themesMenu_);
    findingsMenu_ = CreatePopupMenu();
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(findingsMenu_), L"&Findings");
    // Loaded before the window is made, which takes its place and title from the theme.
    const std::wstring missing = LoadTheme();
    const host_look::Box& frame = look_.Rectangle(HostKey::window);
    // Without a positive width and height the theme's position is dropped too, and the system
    // picks both.
    const bool sized = frame.width > 0 && frame.height > 0;
    window_ =
        CreateWindowExW(0, kWindowClass, Wide(look_.Text(HostKey::title)).c_str(),
                        WS_OVERLAPPEDWINDOW, sized ? frame.left : CW_USEDEFAULT,
                        sized ? frame.top : CW_USEDEFAULT, sized ? frame.width : CW_USEDEFAULT,
                        sized ? frame.height : CW_USEDEFAULT, nullptr, bar, instance, this);
    if (window_ == nullptr) return false;
    linter_ = std::make_unique<ThemeLinter>(window_, kLintEnded);
    // Set before ShowTheme, whose ApplyFrame then finds the rectangle unchanged and doesn't place
    // the new window a second time.
    appliedFrame_ = frame;
    ShowTheme(L"loaded", missing);
    ShowWindow(window_, show);
    return true;
}

// Links the window to its object: CreateWindowExW passes this along, WM_NCCREATE brings it back,
// and later messages find it in the window's user data. A message that comes before WM_NCCREATE
// finds null there and goes to the default procedure.
LRESULT CALLBACK ViewerWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self =
            static_cast<ViewerWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        // Handle already uses window_ for messages sent while CreateWindowExW is still running,
        // before Open can store its result.
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<ViewerWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self != nullptr ? self->Handle(message, wParam, lParam)
                           : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT ViewerWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND:
            // Claims the background is erased, since Paint fills the whole client area. Letting
            // Windows erase it would show a flash before each copy.
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window_, &paint);
            RECT client;
            GetClientRect(window_, &client);
            // Drawn off screen and copied at once, so that a redraw never flickers.
            HDC buffer = CreateCompatibleDC(dc);
            // At least one pixel each way, because the client area can be empty and a bitmap of
            // size zero would not serve as a drawing surface.
            UniqueBitmap bitmap(CreateCompatibleBitmap(dc, std::max<LONG>(client.right, 1),
                                                       std::max<LONG>(client.bottom, 1)));
            const HGDIOBJ previous = SelectObject(buffer, bitmap.get());
            Paint(buffer, client);
            BitBlt(dc, 0, 0, client.right, client.bottom, buffer, 0, 0, SRCCOPY);
            // GDI can't delete a bitmap while it is selected in a DC, so the old one goes back
            // before the buffer and the bitmap are released.
            SelectObject(buffer, previous);
            DeleteDC(buffer);
            EndPaint(window_, &paint);
            return 0;
        }
        case WM_SIZE:
            InvalidateRect(window_, nullptr, FALSE);
            return 0;
        case WM_MOUSEMOVE: {
            // Windows drops a request for WM_MOUSELEAVE once it has sent the message, so it is
            // asked for again on each move.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window_, 0};
            TrackMouseEvent(&track);
            UpdateHover(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        }
        case WM_MOUSELEAVE:
            // A point outside the client area stands for a pointer that has left, which clears the
            // hover.
            UpdateHover(POINT{-1, -1});
            return 0;
        case WM_TIMER:
            if (wParam == kCaretTimer) {
                caretVisible_ = !caretVisible_;
                InvalidateRect(window_, nullptr, FALSE);
            } else if (wParam == kReloadTimer) {
                // A Windows timer repeats until it is killed, and one reload is wanted for each
                // burst of changes.
                KillTimer(window_, kReloadTimer);
                // The copy beside this executable takes up the saved change first.
                BringOver(watched_);
                Reload(L"reloaded after a change");
            }
            return 0;
        case kThemeFolderChanged:
            // Setting a timer that is already running starts its wait anew. Changes at 0, 40 and
            // 90 ms thus give one reload, about 190 ms after the first.
            SetTimer(window_, kReloadTimer, kReloadDelayMs, nullptr);
            return 0;
        case kLintEnded:
            TakeLint();
            return 0;
        case WM_MEASUREITEM:
            // The menu bar is asked first here and in the next two cases. What it doesn't answer
            // goes to the default procedure.
            if (menuBar_->Measure(window_, *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)))
                return TRUE;
            return DefWindowProcW(window_, message, wParam, lParam);
        case WM_DRAWITEM:
            if (menuBar_->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
            return DefWindowProcW(window_, message, wParam, lParam);
        case WM_MENUCHAR: {
            LRESULT result = 0;
            if (menuBar_->AccessKey(wParam, lParam, result)) return result;
            return DefWindowProcW(window_, message, wParam, lParam);
        }
        case WM_COMMAND: {
            const UINT command = LOWORD(wParam);
            // The first test keeps the unsigned subtraction from wrapping round for smaller ids.
            // With three themes the ids 1000 to 1002 pass, and the rest are ignored.
            if (command >= kFirstThemeCommand && command - kFirstThemeCommand < themeNames_.size())
                SelectTheme(command - kFirstThemeCommand);
            return 0;
        }
        case WM_DESTROY:
            // The watch and the linter both hold this window's handle to post to, so they are
            // ended while it is being destroyed and not left for the destructor.
            watch_.Stop();
            linter_.reset();
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

// Turns the keys of the look into fonts, images and icons, replacing those of the theme before. It
// needs no window, so Open can call it before there is one. An image that can't be loaded is left
// empty, and the painting code tests for that.
void ViewerWindow::TakeLook() {
    look_ = ReadViewerLook();
    toolbarFont_ = MakeFont(FontOf(look_, HostKey::toolbarFontName, HostKey::toolbarFontSize));
    editorFont_ = MakeFont(FontOf(look_, HostKey::editorFontName, HostKey::editorFontSize));
    statusFont_ = MakeFont(FontOf(look_, HostKey::commonFontName, HostKey::commonFontSize));
    buttonImage_ = LoadImageFile(Wide(look_.Text(HostKey::toolbarButtonImage)));
    gutterImage_ = LoadImageFile(Wide(look_.Text(HostKey::gutter)));
    // Scaled once to the sizes the system shows, not at each use.
    const Image icon = LoadImageFile(Wide(look_.Text(HostKey::icon)));
    bigIcon_ = IconOf(icon, GetSystemMetrics(SM_CXICON));
    smallIcon_ = IconOf(icon, GetSystemMetrics(SM_CXSMICON));
    // Each image goes in with its label, its path, whether it loaded and what is drawn in its
    // place. Each font goes in as the name asked for and the handle made, because CreateFontW may
    // answer with another face than the one named.
    drawnOtherwise_ = DrawnOtherwise(
        {{L"the button image", Wide(look_.Text(HostKey::toolbarButtonImage)),
          static_cast<bool>(buttonImage_), L"text buttons"},
         {L"the gutter image", Wide(look_.Text(HostKey::gutter)), static_cast<bool>(gutterImage_),
          L"a shade of the line numbers' colour"},
         {L"the icon", Wide(look_.Text(HostKey::icon)), static_cast<bool>(icon),
          L"the system's icon"}},
        {{FontOf(look_, HostKey::toolbarFontName, HostKey::toolbarFontSize).name,
          toolbarFont_.get()},
         {FontOf(look_, HostKey::editorFontName, HostKey::editorFontSize).name, editorFont_.get()},
         {FontOf(look_, HostKey::commonFontName, HostKey::commonFontSize).name,
          statusFont_.get()}});
}

// The skins are loaded before TakeLook, which reads what the modules then hold. Both modules are
// told to load even when the first fails, so the text can name both. If just the editor's fails it
// is "; not found: editor\skin.ini (or common\skin.ini)", and it is empty when both load.
std::wstring ViewerWindow::LoadTheme() {
    // Each module holds the skins it loaded until it is told to load again. Called on opening as
    // well: InitializeLibrary answers 1 whether or not the skin files were there, this says.
    const bool mainLoaded = InitializeSkins(kMainModule) != 0;
    const bool editorLoaded = InitializeSkins(kEditorModule) != 0;
    const wchar_t* name = GetThemeName();
    themeName_ = name != nullptr ? name : L"";
    TakeLook();
    if (mainLoaded && editorLoaded) return {};
    std::wstring missing = L"; not found:";
    if (!mainLoaded) missing += L" main\\skin.ini";
    if (!editorLoaded) missing += L" editor\\skin.ini";
    return missing + L" (or common\\skin.ini)";
}

// Needs the window, the linter and a look taken by LoadTheme. WatchSelectedTheme comes before
// LintShownTheme because it sets watched_, which holds the folder to lint.
void ViewerWindow::ShowTheme(const wchar_t* what, const std::wstring& missing) {
    ApplyFrame();
    BuildThemesMenu();
    WatchSelectedTheme();
    RestartCaret();
    status_ =
        L"Theme " + themeName_ + L": main and editor " + what + L" at " + TimeOfDay() + missing;
    LintShownTheme();
    InvalidateRect(window_, nullptr, FALSE);
}

// Drops the results of the last theme at once, so that they don't stand beside the new one while
// its lint runs. A theme without a folder has nothing to lint.
void ViewerWindow::LintShownTheme() {
    firstError_.clear();
    misreadColours_.clear();
    if (watched_.loaded.empty()) {
        lintCounts_.clear();
        return;
    }
    // The schema of the skins folder the author keeps, which the mirror's is a copy of.
    const std::wstring skins = mirroredFolder_.empty()
                                   ? watched_.loaded.substr(0, watched_.loaded.find_last_of(L"\\/"))
                                   : mirroredFolder_;
    // The theme is linted where the library loads it. Without a mirror, a theme in "D:\skins\dark"
    // is checked against "D:\skins\theme-schema.json".
    linter_->Start(watched_.loaded, skins + L"\\theme-schema.json");
    lintCounts_ = L"lint: checking";
    // Rebuilt before lint ends: what was drawn otherwise is known already, and the old theme's
    // findings must go.
    BuildFindingsMenu();
}

// Runs on the window's thread when kLintEnded arrives. If the linter has no summary to hand over,
// the texts stay as they are.
void ViewerWindow::TakeLint() {
    std::optional<LintSummary> summary = linter_->Take();
    if (!summary) return;
    lintCounts_ = L"lint: " + summary->counts;
    firstError_ = summary->firstError.empty() ? L"" : L"First error: " + summary->firstError;
    misreadColours_ = std::move(summary->misreadColours);
    BuildFindingsMenu();
    InvalidateRect(window_, nullptr, FALSE);
}

std::vector<std::wstring> ViewerWindow::Findings() const {
    std::vector<std::wstring> findings;
    if (!firstError_.empty()) findings.push_back(firstError_);
    // Goes over pointers, because a list of the vectors themselves would copy them.
    for (const std::vector<std::wstring>* marks : {&drawnOtherwise_, &misreadColours_}) {
        for (const std::wstring& mark : *marks) findings.push_back(L"Drawn otherwise: " + mark);
    }
    return findings;
}

// Joins the parts that aren't empty with " | ", for example "Theme dark: main and editor loaded at
// 10:15:02.120 | lint: checking | 2 drawn otherwise, see Findings".
std::wstring ViewerWindow::StatusText() const {
    // The first error last, where the bar cuts a text too long for it; the menu has it whole.
    std::wstring text = status_;
    if (!lintCounts_.empty()) text += L" | " + lintCounts_;
    const std::size_t otherwise = drawnOtherwise_.size() + misreadColours_.size();
    if (otherwise != 0)
        text += L" | " + std::to_wstring(otherwise) + L" drawn otherwise, see Findings";
    if (!firstError_.empty()) text += L" | " + firstError_;
    return text;
}

// Empties the menu and fills it again instead of making a new one, since the menu bar holds this
// handle. The findings have the id 0, so choosing one does nothing in WM_COMMAND.
void ViewerWindow::BuildFindingsMenu() {
    while (GetMenuItemCount(findingsMenu_) > 0) DeleteMenu(findingsMenu_, 0, MF_BYPOSITION);
    const std::vector<std::wstring> findings = Findings();
    for (const std::wstring& finding : findings)
        AppendMenuW(findingsMenu_, MF_STRING, 0, MenuLabel(finding).c_str());
    if (findings.empty())
        AppendMenuW(findingsMenu_, MF_STRING | MF_GRAYED, 0,
                    L"(no error, and all drawn as the theme says)");
}

void ViewerWindow::Reload(const wchar_t* what) {
    const std::wstring missing = LoadTheme();
    ShowTheme(what, missing);
}

void ViewerWindow::ApplyFrame() {
    SetWindowTextW(window_, Wide(look_.Text(HostKey::title)).c_str());
    menuBar_->Apply(window_, MenuBarColours{ColorOf(look_, HostKey::commonBackground),
                                            ColorOf(look_, HostKey::commonText),
                                            ColorOf(look_, HostKey::buttonHover)});
    // WM_SETICON doesn't hand the icon over: smallIcon_ and bigIcon_ still own the handles and
    // must keep them for as long as the window shows them.
    SendMessageW(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
    SendMessageW(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
    const host_look::Box& frame = look_.Rectangle(HostKey::window);
    // Moved only when the theme's rectangle changed, so that a save elsewhere in the theme leaves
    // the window where its user put it.
    if (frame.width <= 0 || frame.height <= 0) return;
    if (frame.left == appliedFrame_.left && frame.top == appliedFrame_.top &&
        frame.width == appliedFrame_.width && frame.height == appliedFrame_.height) {
        return;
    }
    appliedFrame_ = frame;
    SetWindowPos(window_, nullptr, frame.left, frame.top, frame.width, frame.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

// Fills the menu and themeNames_ in one pass, so that item i, its id and themeNames_[i] stay in
// step. SelectTheme relies on this.
void ViewerWindow::BuildThemesMenu() {
    while (GetMenuItemCount(themesMenu_) > 0) DeleteMenu(themesMenu_, 0, MF_BYPOSITION);
    themeNames_.clear();
    const uintptr_t count = GetAllThemesCount();
    // With 250 themes, 200 are listed and a grey line says "(50 more not listed)".
    const uintptr_t listed = std::min<uintptr_t>(count, kMaxMenuThemes);
    for (uintptr_t index = 0; index < listed; ++index) {
        // Valid until the catalogue is listed again; copied, as every library text is.
        const wchar_t* name = GetThemeNameByIndex(static_cast<int>(index));
        // A theme without a name still takes its place, or the names after it would no longer
        // match their ids.
        themeNames_.emplace_back(name != nullptr ? name : L"");
        const UINT flags = MF_STRING | (themeNames_.back() == themeName_ ? MF_CHECKED : 0);
        AppendMenuW(themesMenu_, flags, kFirstThemeCommand + index,
                    MenuText(themeNames_.back(), index).c_str());
    }
    if (count == 0) AppendMenuW(themesMenu_, MF_STRING | MF_GRAYED, 0, L"(no themes installed)");
    if (count > listed) {
        const std::wstring more = L"(" + std::to_wstring(count - listed) + L" more not listed)";
        AppendMenuW(themesMenu_, MF_STRING | MF_GRAYED, 0, more.c_str());
    }
    DrawMenuBar(window_);
}

// The index must be below themeNames_.size(), which WM_COMMAND has checked. The author's folder is
// copied over first, so the reload finds its newest files. If the choice can't be stored, the
// theme shown stays and the status bar says so.
void ViewerWindow::SelectTheme(std::size_t index) {
    BringOver(FoldersOf(themeNames_[index]));
    if (!SetThemeName(themeNames_[index].c_str())) {
        status_ = L"Theme " + themeNames_[index] + L" could not be stored in the settings";
        InvalidateRect(window_, nullptr, FALSE);
        return;
    }
    Reload(L"reloaded on selection");
}

ViewerWindow::ThemeFolders ViewerWindow::FoldersOf(const std::wstring& theme) const {
    // Valid until the next GetThemePath; copied at once.
    const wchar_t* path = GetThemePath(theme.c_str());
    ThemeFolders folders;
    // A theme with no path gives two empty folders, so nothing is copied, watched or linted for
    // it.
    folders.loaded = WithoutTrailingSeparator(path != nullptr ? path : L"");
    if (mirroredFolder_.empty() || folders.loaded.empty()) return folders;
    // The author's folder has the same name under another parent: with the mirror of
    // "E:\work\skins", a theme loaded from "C:\app\skins\dark" is copied from
    // "E:\work\skins\dark". Where there is no separator, find_last_of gives npos, and adding 1
    // wraps to 0, so the whole text is the name.
    const std::wstring name = folders.loaded.substr(folders.loaded.find_last_of(L"\\/") + 1);
    // The parent of the skins folder (its ".." entry) is no folder to copy.
    if (name.empty() || name == L"." || name == L"..") return ThemeFolders{};
    folders.mirrored = mirroredFolder_ + L"\\" + name;
    return folders;
}

void ViewerWindow::BringOver(const ThemeFolders& folders) {
    if (!folders.mirrored.empty()) MirrorFolder(folders.mirrored, folders.loaded);
}

// With a mirror the author's folder is watched, because that is where the edits are made. The
// reload then copies them to the folder the library loads.
void ViewerWindow::WatchSelectedTheme() {
    watched_ = FoldersOf(themeName_);
    const std::wstring& folder = watched_.mirrored.empty() ? watched_.loaded : watched_.mirrored;
    // The watch's thread only posts: the window's thread alone calls the library.
    const HWND window = window_;
    if (folder.empty() ||
        !watch_.Start(folder, {}, [window] { PostMessageW(window, kThemeFolderChanged, 0, 0); }))
        watch_.Stop();
}

// Begins with the caret showing, so a theme whose blink time is zero or less has a steady caret
// and no timer.
void ViewerWindow::RestartCaret() {
    caretVisible_ = true;
    KillTimer(window_, kCaretTimer);
    if (look_.Number(HostKey::caretBlinkMs) > 0)
        SetTimer(window_, kCaretTimer, static_cast<UINT>(look_.Number(HostKey::caretBlinkMs)),
                 nullptr);
}

// Tests the rectangles of the last Layout. Before the first paint there are none, so no button is
// hovered. The early return spares a redraw on each move within one button, and a change redraws
// the toolbar alone.
void ViewerWindow::UpdateHover(POINT point) {
    int hovered = -1;
    for (std::size_t i = 0; i < buttonRects_.size(); ++i) {
        if (PtInRect(&buttonRects_[i], point)) hovered = static_cast<int>(i);
    }
    if (hovered == hoveredButton_) return;
    hoveredButton_ = hovered;
    InvalidateRect(window_, &toolbarRect_, FALSE);
}

// Works out the toolbar and its buttons afresh on each paint, so a new size or theme needs no
// other call. UpdateHover, PaintToolbar and PaintEditor use the result.
void ViewerWindow::Layout(HDC dc) {
    RECT client;
    GetClientRect(window_, &client);
    const host_look::Box& bar = look_.Rectangle(HostKey::toolbar);
    // A width the theme leaves at zero runs to the right edge of the client area, and a height
    // left at zero takes the default.
    toolbarRect_ = RECT{bar.left, bar.top, bar.width > 0 ? bar.left + bar.width : client.right,
                        bar.top + (bar.height > 0 ? bar.height : kDefaultToolbarHeight)};
    buttonRects_.clear();
    const int padding = look_.Number(HostKey::buttonPadding);
    const int buttonHeight =
        std::max<int>(0, toolbarRect_.bottom - toolbarRect_.top - 2 * kButtonInset);
    // The image is no wider than the button is high: one of 32 pixels in a button 22 high is drawn
    // 22 wide. PaintToolbar repeats this sum, so the two must change together.
    const int imageWidth = buttonImage_ ? std::min(buttonImage_.width, buttonHeight) : 0;
    const HGDIOBJ previous = SelectObject(dc, toolbarFont_.get());
    int left = toolbarRect_.left + padding;
    for (const char16_t* label : kButtonLabels) {
        // With a padding of 6, an image 16 wide and a label 40 wide, a button is 6 + 22 + 40 + 6 =
        // 74 wide, and the next starts 80 further right.
        const int width = padding + (imageWidth > 0 ? imageWidth + padding : 0) +
                          TextWidth(dc, Wide(label), std::char_traits<char16_t>::length(label)) +
                          padding;
        buttonRects_.push_back(RECT{left, toolbarRect_.top + kButtonInset, left + width,
                                    toolbarRect_.top + kButtonInset + buttonHeight});
        left += width + padding;
    }
    SelectObject(dc, previous);
}

// Layout comes first because the parts below read its rectangles. The toolbar is painted after the
// editor, so it lies on top where the theme's rectangles overlap.
void ViewerWindow::Paint(HDC dc, const RECT& client) {
    Layout(dc);
    Fill(dc, client, ColorOf(look_, HostKey::background));
    const int statusTop = client.bottom - StatusHeight(dc);
    // The theme's rectangles may reach past the client area; the status bar stays in view.
    IntersectClipRect(dc, 0, 0, client.right, statusTop);
    PaintEditor(dc, statusTop);
    PaintToolbar(dc);
    // Lifts the clip, which would otherwise cut off the whole status bar.
    SelectClipRgn(dc, nullptr);
    PaintStatus(dc, RECT{0, statusTop, client.right, client.bottom});
}

void ViewerWindow::PaintToolbar(HDC dc) {
    Fill(dc, toolbarRect_, ColorOf(look_, HostKey::toolbarBackground));
    const HGDIOBJ previous = SelectObject(dc, toolbarFont_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorOf(look_, HostKey::buttonText));
    const int padding = look_.Number(HostKey::buttonPadding);
    for (std::size_t i = 0; i < buttonRects_.size(); ++i) {
        RECT box = buttonRects_[i];
        if (static_cast<int>(i) == hoveredButton_)
            Fill(dc, box, ColorOf(look_, HostKey::buttonHover));
        const int height = box.bottom - box.top;
        int textLeft = box.left + padding;
        if (buttonImage_) {
            const int imageWidth = std::min(buttonImage_.width, height);
            DrawImage(dc, buttonImage_, textLeft, box.top, imageWidth, height);
            textLeft += imageWidth + padding;
        }
        RECT text{textLeft, box.top, box.right, box.bottom};
        // Both loops run in the order of kButtonLabels, so button i has label i. DT_NOPREFIX draws
        // an "&" as itself and not as an underline.
        DrawTextW(dc, Wide(kButtonLabels[i]), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
    SelectObject(dc, previous);
}

void ViewerWindow::PaintEditor(HDC dc, int bottom) {
    RECT client;
    GetClientRect(window_, &client);
    const host_look::Box& pane = look_.Rectangle(HostKey::editor);
    // A pane with neither a top nor a height counts as not placed and starts under the toolbar.
    // One with a top of 40 and no height runs from 40 down to the status bar.
    const int top = pane.height > 0 || pane.top > 0 ? pane.top : toolbarRect_.bottom;
    const RECT box{pane.left, top, pane.width > 0 ? pane.left + pane.width : client.right,
                   pane.height > 0 ? top + pane.height : bottom};
    Fill(dc, box, ColorOf(look_, HostKey::editorBackground));
    const HGDIOBJ previous = SelectObject(dc, editorFont_.get());
    SetBkMode(dc, TRANSPARENT);
    const int lineHeight = LineHeight(dc);
    const int digitWidth = TextWidth(dc, L"0", 1);
    // Room for a fixed number of digits and a margin on each side, so the text doesn't shift with
    // the line number. Four digits of 8 pixels and margins of 6 would make 44.
    const RECT gutter{box.left, box.top, box.left + digitWidth * kGutterDigits + 2 * kTextMargin,
                      box.bottom};
    if (gutterImage_) {
        StretchImage(dc, gutterImage_, gutter);
    } else {
        // A shade of the line numbers' colour over the pane, where the theme has no gutter image.
        const int shade =
            BlendColorTrans(look_.Number(HostKey::lineNumbers),
                            look_.Number(HostKey::editorBackground), host_look::kGutterShade);
        // The mask keeps the 24 colour bits, because the top byte of a COLORREF changes how GDI
        // reads the rest.
        Fill(dc, gutter, static_cast<COLORREF>(shade) & 0x00FFFFFF);
    }
    const int textLeft = gutter.right + kTextMargin;
    int lineTop = box.top + kTextMargin / 2;
    for (int line = 0; line < static_cast<int>(kSampleLines.size()); ++line) {
        // TextOutW doesn't expand tabs, so they become spaces first. The selection is then
        // measured on the same text that is drawn.
        const std::wstring text =
            Wide(host_look::ExpandTabs(kSampleLines[line], look_.Number(HostKey::tabWidth)));
        if (line >= kSelectionFirstLine && line <= kSelectionLastLine) {
            // Lines wholly selected show their line break as one space's width of selection.
            const int right = line < kSelectionLastLine
                                  ? TextWidth(dc, text + L" ", text.size() + 1)
                                  : TextWidth(dc, text, kSelectionEndColumn);
            // Filled before the text is drawn, which has a transparent background and so stays
            // readable over the selection.
            Fill(dc, RECT{textLeft, lineTop, textLeft + right, lineTop + lineHeight},
                 ColorOf(look_, HostKey::selection));
            // The caret stands where the selection ends, and is left out in the half of its blink
            // when it is hidden.
            if (line == kSelectionLastLine && caretVisible_) {
                Fill(dc,
                     RECT{textLeft + right, lineTop, textLeft + right + kCaretWidth,
                          lineTop + lineHeight},
                     ColorOf(look_, HostKey::caret));
            }
        }
        SetTextColor(dc, ColorOf(look_, HostKey::lineNumbers));
        RECT number{gutter.left, lineTop, gutter.right - kTextMargin, lineTop + lineHeight};
        const std::wstring numberText = std::to_wstring(line + 1);
        DrawTextW(dc, numberText.c_str(), -1, &number, DT_SINGLELINE | DT_RIGHT | DT_NOPREFIX);
        SetTextColor(dc, ColorOf(look_, HostKey::editorText));
        TextOutW(dc, textLeft, lineTop, text.c_str(), static_cast<int>(text.size()));
        lineTop += lineHeight;
    }
    SelectObject(dc, previous);
}

// Found from the font before anything is painted, because Paint needs the bar's top to clip the
// panes above it.
int ViewerWindow::StatusHeight(HDC dc) {
    const HGDIOBJ previous = SelectObject(dc, statusFont_.get());
    const int height = LineHeight(dc) + host_look::kStatusPadding;
    SelectObject(dc, previous);
    return height;
}

void ViewerWindow::PaintStatus(HDC dc, const RECT& box) {
    Fill(dc, box, ColorOf(look_, HostKey::commonBackground));
    // A line one pixel high in a blend of the text and background colours parts the bar from the
    // panes. The text's box starts one pixel lower to clear it.
    const int rule =
        BlendColorTrans(look_.Number(HostKey::commonText), look_.Number(HostKey::commonBackground),
                        host_look::kStatusRuleShade);
    Fill(dc, RECT{box.left, box.top, box.right, box.top + 1},
         static_cast<COLORREF>(rule) & 0xFFFFFF);
    const HGDIOBJ previous = SelectObject(dc, statusFont_.get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, ColorOf(look_, HostKey::commonText));
    RECT text{box.left + kTextMargin, box.top + 1, box.right - kTextMargin, box.bottom};
    DrawTextW(dc, StatusText().c_str(), -1, &text,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, previous);
}

}  // namespace viewer
