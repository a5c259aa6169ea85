#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "native_text.h"
#include "platform/platform.h"

namespace veneerkit::platform {

namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};
using UniqueDirectory = std::unique_ptr<DIR, DirectoryCloser>;

// The upper-casing under which an NTFS folder lists its entries.
char16_t UpperForListing(char16_t unit) {
    if ((unit >= u'a' && unit <= u'z') || (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7))
        return static_cast<char16_t>(unit - 0x20);
    return unit;
}

bool ListingOrder(const std::u16string& a, const std::u16string& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const char16_t x = UpperForListing(a[i]);
        const char16_t y = UpperForListing(b[i]);
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

// Windows resolves "." and ".." in the text of a path before it looks at the disk, so a missing
// folder before ".." does not matter there; doing the same keeps both builds alike.
std::optional<std::string> ResolvedPath(const std::u16string& path) {
    if (path.empty() || path.find_first_of(u"*?") != std::u16string::npos) return std::nullopt;
    std::optional<std::string> native = ToNativePath(path);
    if (!native || native->empty()) return std::nullopt;
    const bool trailing = native->back() == '/';
    std::string resolved = std::filesystem::path(*native).lexically_normal().string();
    if (trailing && (resolved.empty() || resolved.back() != '/')) resolved += '/';
    return resolved;
}

bool Stat(const std::u16string& path, struct stat& status) {
    const std::optional<std::string> resolved = ResolvedPath(path);
    return resolved && stat(resolved->c_str(), &status) == 0;
}

struct FreeDeleter {
    void operator()(char* text) const { std::free(text); }
};

// The path with every link resolved; nothing when some part of it does not exist.
std::optional<std::string> RealPath(const std::string& path) {
    const std::unique_ptr<char, FreeDeleter> real(realpath(path.c_str(), nullptr));
    if (!real) return std::nullopt;
    return std::string(real.get());
}

bool LiesInside(const std::string& path, const std::string& folder) {
    if (folder == "/") return true;
    return path.size() >= folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           (path.size() == folder.size() || path[folder.size()] == '/');
}

}  // namespace

std::optional<std::vector<std::u16string>> ListFolder(const std::u16string& folder) {
    const std::optional<std::string> native = ToNativePath(folder);
    if (!native) return std::nullopt;
    UniqueDirectory directory(opendir(native->empty() ? "." : native->c_str()));
    if (!directory) return std::nullopt;
    std::vector<std::u16string> names;
    while (const dirent* entry = readdir(directory.get())) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        names.push_back(FromNativePath(name));
    }
    std::sort(names.begin(), names.end(), ListingOrder);
    names.insert(names.begin(), {u".", u".."});
    return names;
}

bool IsDirectory(const std::u16string& path) {
    struct stat status {};
    return Stat(path, status) && S_ISDIR(status.st_mode);
}

bool PathExists(const std::u16string& path) {
    struct stat status {};
    return Stat(path, status);
}

std::optional<std::u16string> FindFileInside(const std::u16string& folder,
                                             const std::u16string& path) {
    const std::optional<std::string> resolved = ResolvedPath(path);
    struct stat status {};
    if (!resolved || stat(resolved->c_str(), &status) != 0) return std::nullopt;
    // A FIFO, socket or device would stall or mislead the host that opens it.
    if (!S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode)) return std::nullopt;
    const std::optional<std::string> nativeFolder =
        folder.empty() ? std::string(".") : ToNativePath(folder);
    if (!nativeFolder) return std::nullopt;
    const std::optional<std::string> realFolder = RealPath(*nativeFolder);
    const std::optional<std::string> realFile = RealPath(*resolved);
    if (!realFolder || !realFile || !LiesInside(*realFile, *realFolder)) return std::nullopt;
    return FromNativePath(*resolved);
}

}  // namespace veneerkit::platform
