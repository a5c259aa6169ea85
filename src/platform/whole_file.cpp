#include <utility>

#include "platform/opened_file.h"
#include "platform/platform.h"

namespace veneerkit::platform {

namespace {

// A file rewritten without pause could keep every read from seeing one version; it then counts as
// unreadable rather than give a mix.
constexpr int kAttempts = 16;

}  // namespace

std::optional<FileContent> ReadWholeFile(const std::u16string& path) {
    // Writers may go on: a read that overlapped a write is noticed and made again.
    OpenedFile file(path);
    FileVersion before;
    if (!file.isOpen() || !file.Version(before)) return std::nullopt;
    std::string bytes;
    std::string earlier;
    for (int attempt = 1;; ++attempt) {
        if ((attempt > 1 && !file.Rewind()) || !file.ReadToEnd(bytes, before.size)) return std::nullopt;
        FileVersion after;
        if (!file.Version(after)) return std::nullopt;
        const bool unchanged = before == after && bytes.size() == after.size;
        // A rewrite within the stamps' tick does not show in them; two reads alike then stand for
        // one version.
        const bool settled = OpenedFile::IsSettled(after);
        if (unchanged && (settled || bytes == earlier)) return FileContent{std::move(bytes), after, settled};
        if (attempt == kAttempts) return std::nullopt;
        before = after;
        earlier.swap(bytes);
    }
}

}  // namespace veneerkit::platform
