// veneerkit-viewer: a host of Veneerkit.dll that shows the selected theme as a window and redraws
// on every saved change. Usage: veneerkit-viewer [--skins DIR] [--theme NAME|FOLDER]
#include <objbase.h>
#include <veneerkit/veneerkit.h>
#include <windows.h>

#include <cstdio>
#include <optional>
#include <string>

#include "command_line.h"
#include "session_folder.h"
#include "theme_argument.h"
#include "viewer_look.h"
#include "viewer_window.h"

namespace {

// Theme names are folder names from anyone: no control character reaches a terminal raw, each
// shows as "\x" and its two hex digits, as the tool prints them.
std::wstring ForTerminal(const std::wstring& text) {
    static const wchar_t kHexDigits[] = L"0123456789abcdef";
    std::wstring shown;
    for (const wchar_t unit : text) {
        if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F)) {
            shown += L"\\x";
            shown += kHexDigits[unit >> 4];
            shown += kHexDigits[unit & 0xF];
        } else {
            shown += unit;
        }
    }
    return shown;
}

// On the error stream when the viewer was started with one (from a console or a script), else in
// a message box (started from Explorer, a GUI program has none).
int Fail(const std::wstring& message) {
    const HANDLE stream = GetStdHandle(STD_ERROR_HANDLE);
    if (stream != nullptr && stream != INVALID_HANDLE_VALUE) {
        std::fwprintf(stderr, L"veneerkit-viewer: %ls\n", ForTerminal(message).c_str());
        std::fflush(stderr);
    } else {
        MessageBoxW(nullptr, message.c_str(), L"Veneerkit viewer", MB_OK | MB_ICONERROR);
    }
    return 2;
}

// Registers the modules (which loads their skins), opens the window and runs it to its end.
int RunViewer(const viewer::ViewerOptions& options, HINSTANCE instance, int show) {
    LoadAllThemeAndPath(1);
    if (!options.theme.empty()) {
        const std::optional<std::wstring> theme = viewer::ThemeNamedBy(options.theme);
        if (!theme) {
            const wchar_t* names = GetAllThemesName(L", ");
            return Fail(L"no theme and no theme folder is named " + options.theme +
                        L" (installed: " + std::wstring(names != nullptr ? names : L"") + L")");
        }
        if (!SetThemeName(theme->c_str()))
            return Fail(L"cannot store the theme " + *theme + L" in the settings");
    }
    for (const wchar_t* module : {viewer::kMainModule, viewer::kEditorModule}) {
        if (!InitializeLibrary(module))
            return Fail(L"cannot register the module " + std::wstring(module));
    }
    int code = 0;
    {
        viewer::ViewerWindow window(options.mirroredFolder);
        if (!window.Open(instance, show)) {
            code = Fail(L"cannot open the window");
        } else {
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }
    // The texts the library gave for the modules end with their registrations.
    UnitializeLibrary(viewer::kEditorModule);
    UnitializeLibrary(viewer::kMainModule);
    return code;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    std::wstring error;
    const std::optional<viewer::ViewerOptions> options =
        viewer::ParseCommandLine(GetCommandLineW(), error);
    if (!options) return Fail(error);
    if (!options->skinsFolder.empty() && !viewer::IsOwnSkinsFolder(options->skinsFolder)) {
        const int code = viewer::RunInSessionFolder(*options, error);
        return error.empty() ? code : Fail(error);
    }
    // WIC is a COM service, used from this thread alone.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return Fail(L"cannot start COM");
    const int code = RunViewer(*options, instance, show);
    CoUninitialize();
    return code;
}
