#include <algorithm>
#include <utility>

#include "platform/opened_file.h"
#include "platform/platform.h"

namespace veneerkit::platform {

namespace {

// A file rewritten without pause could keep every read from seeing one version; it then counts as
// unreadable rather than give a mix.
constexpr int kAttempts = 16;

// What one read asks for at most, which every backend's call can count.
constexpr std::size_t kMostPerRead = 1u << 30;

// Everything from the read position to the end. One byte more than the file holds: a read that
// comes back short has met the end, which spares the call that would confirm it (a short read
// for any other reason shows as a size that does not match, and the file is read again).
bool ReadToEnd(OpenedFile& file, std::string& bytes, std::uint64_t expected) {
    bytes.resize(static_cast<std::size_t>(expected) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) bytes.resize(filled + 65536);
        const std::size_t asked = std::min<std::size_t>(bytes.size() - filled, kMostPerRead);
        std::size_t count = 0;
        if (!file.Read(bytes.data() + filled, asked, count)) return false;
        filled += count;
        if (count < asked) break;
    }
    bytes.resize(filled);
    return true;
}

}  // namespace

std::optional<FileContent> ReadWholeFile(const std::u16string& path) {
    // Writers may go on: a read that overlapped a write is noticed and made again.
    OpenedFile file(path);
    FileVersion before;
    if (!file.isOpen() || !file.Version(before)) return std::nullopt;
    std::string bytes;
    std::string earlier;
    for (int attempt = 1;; ++attempt) {
        if ((attempt > 1 && !file.Rewind()) || !ReadToEnd(file, bytes, before.size))
            return std::nullopt;
        FileVersion after;
        if (!file.Version(after)) return std::nullopt;
        const bool unchanged = before == after && bytes.size() == after.size;
        // A rewrite within the stamps' tick does not show in them; two reads alike then stand for
        // one version.
        const bool settled = IsSettled(after);
        if (unchanged && (settled || bytes == earlier))
            return FileContent{std::move(bytes), after, settled};
        if (attempt == kAttempts) return std::nullopt;
        before = after;
        earlier.swap(bytes);
    }
}

}  // namespace veneerkit::platform
