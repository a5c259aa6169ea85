// The viewer's command line: veneerkit-viewer [--skins DIR] [--theme NAME].
#ifndef VENEERKIT_VIEWER_COMMAND_LINE_H
#define VENEERKIT_VIEWER_COMMAND_LINE_H

#include <optional>
#include <string>

namespace viewer {

struct ViewerOptions {
    // A skins folder other than the one beside the viewer (empty: that one).
    std::wstring skinsFolder;
    // The theme to select before the window opens (empty: the one stored).
    std::wstring theme;
    // Set in the copy of the viewer that runs from a session folder: the folder its "skins" mirror.
    std::wstring mirroredFolder;
};

// The options, or nullopt with error set to one line for the user.
std::optional<ViewerOptions> ParseCommandLine(const wchar_t* commandLine, std::wstring& error);

// The argument quoted so that the command-line parser gives it back unchanged.
std::wstring QuoteArgument(const std::wstring& argument);

extern const wchar_t kMirrorOption[];

}  // namespace viewer

#endif
