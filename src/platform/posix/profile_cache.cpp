#include "profile_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <mutex>
#include <optional>
#include <vector>

#include "native_text.h"
#include "text_decoding.h"

namespace veneerkit::platform {

namespace {

constexpr std::size_t kCachedFiles = 10;

// A write changes ctime at least, and nothing can set ctime back, so an equal signature means an
// unchanged file -- unless the write fell into the same timestamp tick as the one we read.
struct FileSignature {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;

    static FileSignature Of(const struct stat& status) {
        return {status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim};
    }
    bool operator==(const FileSignature& other) const {
        return device == other.device && inode == other.inode && size == other.size &&
               modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec &&
               changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

std::int64_t Nanoseconds(const timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::int64_t Now() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return Nanoseconds(now);
}


// Whether a later write is sure to show in the signature: the last one must lie a whole timestamp
// tick before the read began. File systems that keep whole seconds (or two) get a wider margin.
bool IsSettled(const FileSignature& signature, std::int64_t readStart) {
    const bool coarse = signature.modified.tv_nsec == 0 && signature.changed.tv_nsec == 0;
    const std::int64_t margin = coarse ? 2'100'000'000 : 50'000'000;
    const std::int64_t lastWrite = std::max(Nanoseconds(signature.modified), Nanoseconds(signature.changed));
    return readStart - lastWrite > margin;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : descriptor_(descriptor) {}
    ~FileDescriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

struct FileContent {
    FileSignature signature;
    std::string bytes;
};

std::optional<FileContent> ReadFile(const std::string& path) {
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) return std::nullopt;
    struct stat status {};
    if (fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    FileContent content{FileSignature::Of(status), {}};
    // One byte more than the file holds lets the read that finds its end land without growing.
    content.bytes.resize(static_cast<std::size_t>(status.st_size) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == content.bytes.size()) content.bytes.resize(filled + 65536);
        const ssize_t count = read(file.get(), content.bytes.data() + filled, content.bytes.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return std::nullopt;
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    content.bytes.resize(filled);
    return content;
}

struct CachedFile {
    std::u16string path;
    std::string nativePath;
    FileSignature signature;
    std::shared_ptr<const ProfileDocument> document;
    bool settled;
    std::string bytes;  // kept until settled, to tell a rewrite within the same tick
};

// char_traits<char16_t> compares unit by unit; the path is compared at every read.
bool IsPath(const CachedFile& file, std::u16string_view path) {
    return file.path.size() == path.size() &&
           std::memcmp(file.path.data(), path.data(), path.size() * sizeof(char16_t)) == 0;
}

std::mutex cacheMutex;
std::vector<CachedFile> cachedFiles;  // the most recently used first

}  // namespace

std::shared_ptr<const ProfileDocument> LoadProfileDocument(std::u16string_view path) {
    const std::lock_guard<std::mutex> lock(cacheMutex);
    auto cached = std::find_if(cachedFiles.begin(), cachedFiles.end(),
                               [&](const CachedFile& file) { return IsPath(file, path); });
    if (cached != cachedFiles.end()) {
        if (cached != cachedFiles.begin()) std::rotate(cachedFiles.begin(), cached, cached + 1);
        cached = cachedFiles.begin();
    }
    const std::string nativePath = cached != cachedFiles.end() ? std::string() : ToNativePath(path);
    const std::string& statPath = cached != cachedFiles.end() ? cached->nativePath : nativePath;
    struct stat status {};
    if (stat(statPath.c_str(), &status) != 0) {
        if (cached != cachedFiles.end()) cachedFiles.erase(cached);
        return nullptr;
    }
    if (cached != cachedFiles.end() && cached->settled && cached->signature == FileSignature::Of(status))
        return cached->document;

    const std::int64_t readStart = Now();
    std::optional<FileContent> content = ReadFile(statPath);
    if (!content) {
        if (cached != cachedFiles.end()) cachedFiles.erase(cached);
        return nullptr;
    }
    if (cached == cachedFiles.end()) {
        cachedFiles.insert(cachedFiles.begin(),
                           CachedFile{std::u16string(path), nativePath, content->signature, nullptr, false, {}});
        if (cachedFiles.size() > kCachedFiles) cachedFiles.pop_back();
        cached = cachedFiles.begin();
    }
    if (!cached->document || cached->settled || cached->bytes != content->bytes)
        cached->document = std::make_shared<const ProfileDocument>(DecodeProfileText(content->bytes),
                                                                content->bytes.empty());
    cached->signature = content->signature;
    cached->settled = IsSettled(content->signature, readStart);
    cached->bytes = cached->settled ? std::string() : std::move(content->bytes);
    return cached->document;
}

void DropProfileCache() {
    const std::lock_guard<std::mutex> lock(cacheMutex);
    cachedFiles.clear();
}

}  // namespace veneerkit::platform
