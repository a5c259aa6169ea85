// The viewer's main window: a toolbar, an editor pane and a status bar, drawn as the selected
// theme's modules "main" and "editor" describe them, with a Themes menu of the catalogue.
#ifndef VENEERKIT_VIEWER_VIEWER_WINDOW_H
#define VENEERKIT_VIEWER_VIEWER_WINDOW_H

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "image_file.h"
#include "menu_bar.h"
#include "platform/folder_watch.h"
#include "platform/win32/unique_handle.h"
#include "theme_linter.h"
#include "viewer_look.h"

namespace viewer {

using veneerkit::platform::UniqueFont;
using veneerkit::platform::UniqueIcon;

class ViewerWindow {
public:
    // mirroredFolder: the skins folder that the one beside this executable copies, or empty.
    explicit ViewerWindow(std::wstring mirroredFolder);
    ViewerWindow(const ViewerWindow&) = delete;
    ViewerWindow& operator=(const ViewerWindow&) = delete;

    // Opens the window on the theme the modules hold now. False when it cannot be made.
    bool Open(HINSTANCE instance, int show);

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    // Reloads every module from the theme selected now and redraws; what says how, for the
    // status bar ("loaded", "reloaded after a change").
    void Reload(const wchar_t* what);
    // Loads the modules and takes the look; what is missing, for the status bar.
    std::wstring LoadTheme();
    // Shows the look taken last, with what and missing in the status bar.
    void ShowTheme(const wchar_t* what, const std::wstring& missing);
    void SelectTheme(std::size_t index);
    void BuildThemesMenu();
    // A theme's folder as the library loads it and, when the skins are a mirror, the folder in
    // the author's skins folder that it copies; both empty when the theme has none to watch.
    struct ThemeFolders {
        std::wstring loaded;
        std::wstring mirrored;
    };
    ThemeFolders FoldersOf(const std::wstring& theme) const;
    // With a mirror, copies the author's changes of the theme's folder over before a load.
    void BringOver(const ThemeFolders& folders);
    void WatchSelectedTheme();
    // Lints the theme shown now, off this thread; the status bar shows it when it ends.
    void LintShownTheme();
    void TakeLint();
    // The status bar: the load, lint's counts, how many things were drawn otherwise than the
    // theme says, lint's first error.
    std::wstring StatusText() const;
    // The Findings menu: lint's first error and each thing drawn otherwise, whole.
    void BuildFindingsMenu();
    std::vector<std::wstring> Findings() const;
    void TakeLook();
    void ApplyFrame();
    void RestartCaret();

    void Layout(HDC dc);
    void Paint(HDC dc, const RECT& client);
    void PaintToolbar(HDC dc);
    void PaintEditor(HDC dc, int bottom);
    void PaintStatus(HDC dc, const RECT& client);
    int StatusHeight(HDC dc);
    void UpdateHover(POINT point);

    HWND window_ = nullptr;
    HMENU themesMenu_ = nullptr;
    HMENU findingsMenu_ = nullptr;
    std::unique_ptr<ThemedMenuBar> menuBar_;
    std::wstring mirroredFolder_;
    ThemeFolders watched_;
    veneerkit::platform::FolderWatch watch_;
    std::vector<std::wstring> themeNames_;
    std::wstring themeName_;

    HostLook look_;
    host_look::Box appliedFrame_;
    UniqueFont toolbarFont_;
    UniqueFont editorFont_;
    UniqueFont statusFont_;
    Image buttonImage_;
    Image gutterImage_;
    UniqueIcon bigIcon_;
    UniqueIcon smallIcon_;

    RECT toolbarRect_{};
    std::vector<RECT> buttonRects_;
    int hoveredButton_ = -1;
    bool caretVisible_ = true;
    std::wstring status_;
    std::unique_ptr<ThemeLinter> linter_;
    std::wstring lintCounts_;
    std::wstring firstError_;
    std::vector<std::wstring> misreadColours_;  // from lint
    std::vector<std::wstring> drawnOtherwise_;  // images and fonts, from drawing
};

}  // namespace viewer

#endif
