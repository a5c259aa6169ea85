// Running the viewer on a skins folder other than the one beside it. The library lists the themes
// of the "skins" folder beside the host executable only, so the viewer copies itself and the two
// libraries into a session folder, mirrors the chosen folder as its "skins" and runs the copy,
// which brings each saved change over before it reloads.
#ifndef VENEERKIT_VIEWER_SESSION_FOLDER_H
#define VENEERKIT_VIEWER_SESSION_FOLDER_H

#include <string>

#include "command_line.h"

namespace viewer {

// The folder of the running executable, with a trailing separator.
std::wstring ExecutableFolder();

// The absolute form of path, without a trailing separator.
std::wstring AbsoluteFolder(const std::wstring& path);

// Whether folder is the "skins" folder beside this executable.
bool IsOwnSkinsFolder(const std::wstring& folder);

// Runs the copy in a new session folder, waits for it and removes the folder; the copy's exit
// code, or 2 with error set when the session could not be made.
int RunInSessionFolder(const ViewerOptions& options, std::wstring& error);

}  // namespace viewer

#endif
