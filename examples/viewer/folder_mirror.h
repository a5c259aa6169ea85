// Keeps a copy of a folder tree: the skins beside a copy of the viewer, when the author's skins
// folder lies elsewhere (the library reads only the "skins" folder beside the host).
#ifndef VENEERKIT_VIEWER_FOLDER_MIRROR_H
#define VENEERKIT_VIEWER_FOLDER_MIRROR_H

#include <string>

namespace viewer {

// Makes target hold what source holds: folders and regular files, copied where the size or the
// time of the last write differ, and nothing else. Links are neither followed nor copied, so that
// the copy holds no file from outside source. False when a file could not be copied.
bool MirrorFolder(const std::wstring& source, const std::wstring& target);

// Removes the folder and everything in it (links themselves, never what they point to).
void RemoveFolderTree(const std::wstring& folder);

}  // namespace viewer

#endif
