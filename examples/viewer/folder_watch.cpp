#include "folder_watch.h"

#include "platform/win32/unique_handle.h"

namespace viewer {

using veneerkit::platform::UniqueFind;

namespace {

constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                           FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;
// WaitForMultipleObjects takes 64 handles: the stop event and 63 folders at most.
constexpr std::size_t kMaxFolders = 62;
constexpr DWORD kRearmDelayMs = 50;

// folder and the folders below it, breadth first, links left out.
std::vector<std::wstring> FoldersOf(const std::wstring& folder) {
    std::vector<std::wstring> folders{folder};
    for (std::size_t next = 0; next < folders.size() && folders.size() < kMaxFolders; ++next) {
        WIN32_FIND_DATAW data;
        const UniqueFind find(FindFirstFileW((folders[next] + L"\\*").c_str(), &data));
        if (!find) continue;
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L".." ||
                (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
                (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                continue;
            }
            folders.push_back(folders[next] + L"\\" + name);
        } while (folders.size() < kMaxFolders && FindNextFileW(find.get(), &data));
    }
    return folders;
}

// What changed does not matter, only that something did: a full buffer (an answer of no bytes)
// says so as well as a list of names.
bool Arm(HANDLE folder, OVERLAPPED& overlapped, std::vector<DWORD>& buffer) {
    ResetEvent(overlapped.hEvent);
    return ReadDirectoryChangesW(folder, buffer.data(),
                                 static_cast<DWORD>(buffer.size() * sizeof(DWORD)), FALSE, kChanges,
                                 nullptr, &overlapped, nullptr) != 0;
}

}  // namespace

bool FolderWatch::Start(const std::wstring& folder, HWND window, UINT message) {
    Stop();
    for (const std::wstring& path : FoldersOf(folder)) {
        auto watched = std::make_unique<Watched>();
        watched->folder.reset(
            CreateFileW(path.c_str(), FILE_LIST_DIRECTORY,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
        watched->changed.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!watched->folder || !watched->changed) continue;
        watched->overlapped.hEvent = watched->changed.get();
        watched->buffer.resize(4096);
        if (Arm(watched->folder.get(), watched->overlapped, watched->buffer))
            folders_.push_back(std::move(watched));
    }
    stop_.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (folders_.empty() || !stop_) {
        Stop();
        return false;
    }
    worker_ = std::thread(&FolderWatch::Run, this, window, message);
    return true;
}

void FolderWatch::Stop() {
    if (worker_.joinable()) {
        SetEvent(stop_.get());
        worker_.join();
    }
    for (const auto& watched : folders_) {
        CancelIoEx(watched->folder.get(), &watched->overlapped);
        DWORD ignored = 0;
        GetOverlappedResult(watched->folder.get(), &watched->overlapped, &ignored, TRUE);
    }
    folders_.clear();
    stop_.reset();
}

void FolderWatch::Run(HWND window, UINT message) {
    std::vector<HANDLE> events{stop_.get()};
    for (const auto& watched : folders_) events.push_back(watched->changed.get());
    for (;;) {
        const DWORD woken = WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(),
                                                   FALSE, INFINITE);
        if (woken <= WAIT_OBJECT_0 || woken >= WAIT_OBJECT_0 + events.size()) return;
        Watched& watched = *folders_[woken - WAIT_OBJECT_0 - 1];
        DWORD bytes = 0;
        if (!GetOverlappedResult(watched.folder.get(), &watched.overlapped, &bytes, FALSE)) return;
        PostMessageW(window, message, 0, 0);
        // The system keeps what changes meanwhile for the next read, so a file rewritten in a loop
        // wakes this thread twenty times a second at most, not at each write.
        if (WaitForSingleObject(stop_.get(), kRearmDelayMs) != WAIT_TIMEOUT) return;
        if (!Arm(watched.folder.get(), watched.overlapped, watched.buffer)) return;
    }
}

}  // namespace viewer
