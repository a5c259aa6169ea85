/*
 * Watches folders through inotify and calls back from a worker thread when something that counts
 * has changed. Start gathers the watches and hands them to the worker, which sleeps in poll on two
 * descriptors: the inotify queue and a pipe that Stop writes to. The worker uses the Watching
 * object by reference, so Stop joins the thread before it frees the object.
 */
#include "platform/folder_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace veneerkit::platform {

namespace {

// A write is told at its close, an editor's save by rename as a move to the file's name.
constexpr std::uint32_t kChanges = IN_CLOSE_WRITE | IN_MODIFY | IN_CREATE | IN_DELETE |
                                   IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF |
                                   IN_MOVE_SELF | IN_DONT_FOLLOW | IN_ONLYDIR;
// What changes meanwhile is told at the next wake, so a file rewritten in a loop wakes the
// worker twenty times a second at most.
constexpr int kRearmDelayMs = 50;

// Owns its descriptor, with -1 for none. A copy would close the same number twice, perhaps after
// it had been given to another file.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

}  // namespace

struct FolderWatch::Watching {
    Descriptor notify{inotify_init1(IN_NONBLOCK | IN_CLOEXEC)};
    int stopPipe[2] = {-1, -1};
    struct Watched {
        bool whole = false;              // every entry of the folder counts
        std::vector<std::string> names;  // else only these
    };
    // inotify gives the same descriptor for a folder added twice, so a folder of the tree that
    // also holds listed files has one entry with both whole and names set.
    std::map<int, Watched> watches;  // by watch descriptor
    std::thread worker;

    ~Watching() {
        for (const int end : stopPipe)
            if (end >= 0) close(end);
    }

    // Whether the events waiting tell of a change that counts.
    bool Drain() {
        bool changed = false;
        // Events vary in length: a fixed header, then event.len bytes of name padded with zeros.
        // The loop steps by both, and reads until the non-blocking queue is empty.
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t got = read(notify.get(), buffer, sizeof buffer);
            if (got <= 0) return changed;
            for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= got;) {
                inotify_event event;
                std::memcpy(&event, buffer + at, sizeof event);
                const char* name = buffer + at + sizeof event;
                at += static_cast<ssize_t>(sizeof event + event.len);
                // An overflow means that events were lost, so it counts as a change. It carries
                // watch descriptor -1 and must be handled before the lookup, which would drop it.
                if ((event.mask & IN_Q_OVERFLOW) != 0) {
                    changed = true;
                    continue;
                }
                const auto watch = watches.find(event.wd);
                if (watch == watches.end()) continue;
                const Watched& watched = watch->second;
                // An event about the folder itself has no name and counts only where the whole
                // folder is watched.
                if (watched.whole ||
                    (event.len > 0 && std::find(watched.names.begin(), watched.names.end(), name) !=
                                          watched.names.end()))
                    changed = true;
            }
        }
    }

    void Run(const Changed& changed) {
        pollfd waits[2] = {{stopPipe[0], POLLIN, 0}, {notify.get(), POLLIN, 0}};
        for (;;) {
            if (poll(waits, 2, -1) < 0 && errno != EINTR) return;
            if (waits[0].revents != 0) return;
            if (waits[1].revents == 0) continue;
            if (!Drain()) continue;
            changed();
            // Waits on the stop pipe alone: 0 means that the delay ran out and watching goes on,
            // anything else ends the worker. Events arriving meanwhile stay queued for the next
            // poll.
            if (poll(waits, 1, kRearmDelayMs) != 0) return;
        }
    }
};

FolderWatch::FolderWatch() = default;
FolderWatch::~FolderWatch() {
    Stop();
}

bool FolderWatch::Start(const std::filesystem::path& tree,
                        const std::vector<std::filesystem::path>& files, Changed changed) {
    // An earlier watch ends first, so it is gone even when this start fails.
    Stop();
    auto watching = std::make_unique<Watching>();
    if (watching->notify.get() < 0 || pipe2(watching->stopPipe, O_CLOEXEC) != 0) return false;
    for (const std::filesystem::path& folder : WatchedFolders(tree)) {
        const int watch = inotify_add_watch(watching->notify.get(), folder.c_str(), kChanges);
        if (watch >= 0) watching->watches[watch].whole = true;
    }
    for (const std::filesystem::path& file : files) {
        const std::filesystem::path folder =
            file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
        const int watch = inotify_add_watch(watching->notify.get(), folder.c_str(), kChanges);
        if (watch >= 0) watching->watches[watch].names.push_back(file.filename().string());
    }
    if (watching->watches.empty()) return false;
    Watching& running = *watching;
    // Moving the unique_ptr afterwards leaves the object at its address, so the reference stays
    // good.
    watching->worker =
        std::thread([&running, changed = std::move(changed)] { running.Run(changed); });
    watching_ = std::move(watching);
    return true;
}

// Must not be called from the changed callback, since the worker would then join itself. The byte
// written is never read; that the pipe has become readable is the signal.
void FolderWatch::Stop() {
    if (!watching_) return;
    const char stop = 0;
    while (write(watching_->stopPipe[1], &stop, 1) < 0 && errno == EINTR) {
    }
    watching_->worker.join();
    watching_.reset();
}

}  // namespace veneerkit::platform
