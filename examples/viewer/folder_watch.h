// Watches a theme's folders on a worker thread and posts a message to a window at each change,
// so that the window thread alone calls the library (its calls must not overlap).
#ifndef VENEERKIT_VIEWER_FOLDER_WATCH_H
#define VENEERKIT_VIEWER_FOLDER_WATCH_H

#include <windows.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/unique_handle.h"

namespace viewer {

using veneerkit::platform::UniqueFile;
using veneerkit::platform::UniqueHandle;

class FolderWatch {
public:
    FolderWatch() = default;
    ~FolderWatch() { Stop(); }
    FolderWatch(const FolderWatch&) = delete;
    FolderWatch& operator=(const FolderWatch&) = delete;

    // Stops any earlier watch, then posts message to window after every change in folder or in
    // the folders below it (links not followed; the first 62 folders found). False when folder
    // cannot be watched.
    bool Start(const std::wstring& folder, HWND window, UINT message);
    void Stop();

private:
    struct Watched {
        UniqueFile folder;
        UniqueHandle changed;
        OVERLAPPED overlapped{};
        std::vector<DWORD> buffer;
    };

    void Run(HWND window, UINT message);

    // Each folder is watched by itself: Wine reports no change below a folder watched with its
    // subtree.
    std::vector<std::unique_ptr<Watched>> folders_;  // held in place: the system writes to each
    UniqueHandle stop_;
    std::thread worker_;
};

}  // namespace viewer

#endif
