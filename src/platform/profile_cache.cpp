// Parsed profile files, kept while each file keeps the version it was read at: a theme scan and a
// load look at every file again, and most have not changed since.
#include <algorithm>
#include <mutex>
#include <new>
#include <vector>

#include "platform/platform.h"

namespace veneerkit::platform {

namespace {

constexpr std::size_t kMostFiles = 64;
constexpr std::uint64_t kMostBytes = 16u << 20;
constexpr std::uint64_t kLargestFile = 4u << 20;

struct CachedFile {
    std::u16string path;
    FileVersion version;
    ProfileSnapshot snapshot;
};

std::mutex cacheMutex;
std::vector<CachedFile> cachedFiles;  // the most recently used first

std::vector<CachedFile>::iterator Find(const std::u16string& path) {
    return std::find_if(cachedFiles.begin(), cachedFiles.end(),
                        [&](const CachedFile& file) { return file.path == path; });
}

void Forget(const std::u16string& path) {
    const std::lock_guard<std::mutex> lock(cacheMutex);
    const auto found = Find(path);
    if (found != cachedFiles.end()) cachedFiles.erase(found);
}

void Keep(const std::u16string& path, const FileVersion& version, const ProfileSnapshot& snapshot) {
    const std::lock_guard<std::mutex> lock(cacheMutex);
    const auto found = Find(path);
    if (found != cachedFiles.end()) cachedFiles.erase(found);
    // Kept only when there is memory to spare: the snapshot is the answer either way.
    try {
        cachedFiles.insert(cachedFiles.begin(), CachedFile{path, version, snapshot});
    } catch (const std::bad_alloc&) {
        return;
    }
    std::uint64_t bytes = 0;
    std::size_t kept = 0;
    while (kept < cachedFiles.size() && kept < kMostFiles &&
           bytes + cachedFiles[kept].snapshot.byteCount() <= kMostBytes)
        bytes += cachedFiles[kept++].snapshot.byteCount();
    cachedFiles.erase(cachedFiles.begin() + static_cast<std::ptrdiff_t>(kept), cachedFiles.end());
}

}  // namespace

ProfileSnapshot ReadProfileFile(const std::u16string& path) {
    const std::optional<FileVersion> version = FindFileVersion(path);
    if (!version) {
        Forget(path);
        return ProfileSnapshot();
    }
    {
        const std::lock_guard<std::mutex> lock(cacheMutex);
        const auto found = Find(path);
        if (found != cachedFiles.end() && found->version == *version) {
            std::rotate(cachedFiles.begin(), found, found + 1);
            return cachedFiles.front().snapshot;
        }
    }
    const std::optional<FileContent> content = ReadWholeFile(path);
    if (!content) {
        Forget(path);
        return ProfileSnapshot();
    }
    ProfileSnapshot snapshot(content->bytes);
    // A read that cannot be sure a later write would show is not kept.
    if (content->settled && content->bytes.size() <= kLargestFile)
        Keep(path, content->version, snapshot);
    else
        Forget(path);
    return snapshot;
}

}  // namespace veneerkit::platform
