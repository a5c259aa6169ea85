/*
 * Calls back from a worker thread when something changes in a set of folders. Start opens each
 * folder and leaves one asynchronous read pending on it before the worker begins; the worker waits
 * for these reads, filters what they report and issues them again. The folder list is complete
 * before the thread starts and is not altered while it runs, so it needs no lock. Stop signals an
 * event, joins the worker and only then frees the buffers.
 */
#include "platform/folder_watch.h"

#include <windows.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/win32/long_path.h"
#include "platform/win32/unique_handle.h"

namespace veneerkit::platform {

namespace {

constexpr DWORD kChanges = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME |
                           FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;
// The system keeps what changes meanwhile for the next read, so a file rewritten in a loop wakes
// the worker twenty times a second at most, not at each write.
constexpr DWORD kRearmDelayMs = 50;

// Ignores case. The lengths are passed because a name in a change record has no NUL at its end.
bool SameName(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

}  // namespace

struct FolderWatch::Watching {
    // Each folder is watched by itself: Wine reports no change below a folder watched with its
    // subtree.
    struct Watched {
        UniqueFile folder;
        UniqueHandle changed;
        OVERLAPPED overlapped{};
        // DWORD elements give the alignment that ReadDirectoryChangesW requires.
        std::vector<DWORD> buffer;
        bool whole = false;               // every entry of the folder counts
        std::vector<std::wstring> names;  // else only these
    };

    std::vector<std::unique_ptr<Watched>> folders;  // held in place: the system writes to each
    // Manual reset: once set it stays set, so whichever wait the worker reaches next sees it.
    UniqueHandle stop{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread worker;

    // Cancelling only asks; the wait that follows makes sure that the system has finished with the
    // buffer and the OVERLAPPED before they are freed. The worker must have been joined by then.
    ~Watching() {
        for (const auto& watched : folders) {
            CancelIoEx(watched->folder.get(), &watched->overlapped);
            DWORD ignored = 0;
            GetOverlappedResult(watched->folder.get(), &watched->overlapped, &ignored, TRUE);
        }
    }

    Watched* Watch(const std::filesystem::path& folder) {
        auto watched = std::make_unique<Watched>();
        watched->folder.reset(
            CreateFileW(LongPathForm(folder.u16string()).c_str(), FILE_LIST_DIRECTORY,
                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OVERLAPPED, nullptr));
        watched->changed.reset(CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!watched->folder || !watched->changed) return nullptr;
        watched->overlapped.hEvent = watched->changed.get();
        watched->buffer.resize(4096);
        // Armed before it joins the list: a folder whose read cannot start is dropped with nothing
        // pending on it.
        if (!Arm(*watched)) return nullptr;
        folders.push_back(std::move(watched));
        return folders.back().get();
    }

    // One read reports once, so this must be called again after each completion.
    static bool Arm(Watched& watched) {
        ResetEvent(watched.overlapped.hEvent);
        return ReadDirectoryChangesW(watched.folder.get(), watched.buffer.data(),
                                     static_cast<DWORD>(watched.buffer.size() * sizeof(DWORD)),
                                     FALSE, kChanges, nullptr, &watched.overlapped, nullptr) != 0;
    }

    // An answer of no bytes is a buffer too small for the names: something changed all the same.
    static bool Counts(const Watched& watched, DWORD bytes) {
        if (watched.whole || bytes == 0) return true;
        const auto* at = reinterpret_cast<const BYTE*>(watched.buffer.data());
        const BYTE* const end = at + bytes;
        while (at + sizeof(FILE_NOTIFY_INFORMATION) <= end) {
            const auto* entry = reinterpret_cast<const FILE_NOTIFY_INFORMATION*>(at);
            // FileNameLength counts bytes: 10 bytes are a name of 5 characters.
            const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(WCHAR));
            for (const std::wstring& wanted : watched.names)
                if (SameName(name, wanted)) return true;
            if (entry->NextEntryOffset == 0) break;
            at += entry->NextEntryOffset;
        }
        return false;
    }

    void Run(const Changed& changed) {
        // Stop comes first, so it wins when several events are set at once; the event at index 3
        // belongs to folders[2].
        std::vector<HANDLE> events{stop.get()};
        for (const auto& watched : folders) events.push_back(watched->changed.get());
        for (;;) {
            const DWORD woken = WaitForMultipleObjects(static_cast<DWORD>(events.size()),
                                                       events.data(), FALSE, INFINITE);
            // WAIT_FAILED is the largest DWORD, so the upper bound catches it too.
            if (woken <= WAIT_OBJECT_0 || woken >= WAIT_OBJECT_0 + events.size()) return;
            Watched& watched = *folders[woken - WAIT_OBJECT_0 - 1];
            DWORD bytes = 0;
            if (!GetOverlappedResult(watched.folder.get(), &watched.overlapped, &bytes, FALSE))
                return;
            if (Counts(watched, bytes)) {
                // Runs on the worker thread, so the callback must not call Stop or destroy the
                // watch: the thread would join itself.
                changed();
                // Waiting on stop rather than sleeping lets Stop cut the delay short. Other
                // folders wait meanwhile, but their events stay set.
                if (WaitForSingleObject(stop.get(), kRearmDelayMs) != WAIT_TIMEOUT) return;
            }
            if (!Arm(watched)) return;
        }
    }
};

FolderWatch::FolderWatch() = default;
FolderWatch::~FolderWatch() {
    Stop();
}

// Any earlier watch ends first, even if this start then fails. Folders that cannot be watched are
// skipped; false means that none could be, or that there is no stop event.
bool FolderWatch::Start(const std::filesystem::path& tree,
                        const std::vector<std::filesystem::path>& files, Changed changed) {
    Stop();
    auto watching = std::make_unique<Watching>();
    if (!watching->stop) return false;
    for (const std::filesystem::path& folder : WatchedFolders(tree))
        if (Watching::Watched* watched = watching->Watch(folder)) watched->whole = true;
    for (const std::filesystem::path& file : files) {
        const std::filesystem::path folder =
            file.has_parent_path() ? file.parent_path() : std::filesystem::path(L".");
        // The thread waits on 64 handles at most.
        if (watching->folders.size() > kMaxWatchedFolders) break;
        // The read is already pending here, but the names are still added in time, because the
        // worker that compares them has not started.
        if (Watching::Watched* watched = watching->Watch(folder))
            watched->names.push_back(file.filename().wstring());
    }
    if (watching->folders.empty()) return false;
    // The reference stays valid when the pointer moves to watching_, since the object itself does
    // not move.
    Watching& running = *watching;
    watching->worker =
        std::thread([&running, changed = std::move(changed)] { running.Run(changed); });
    watching_ = std::move(watching);
    return true;
}

void FolderWatch::Stop() {
    if (!watching_) return;
    SetEvent(watching_->stop.get());
    watching_->worker.join();
    watching_.reset();
}

}  // namespace veneerkit::platform
