/*
 * Lists folders and tests what a path names, with UTF-16 text at the interface and native bytes
 * beneath. Both tests share one helper that resolves the path and then asks stat, so links are
 * followed. The listing opens the native path itself and sorts what it reads into the order of an
 * NTFS folder.
 */
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <memory>

#include "native_text.h"
#include "platform/platform.h"
#include "resolved_path.h"

namespace veneerkit::platform {

namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};
using UniqueDirectory = std::unique_ptr<DIR, DirectoryCloser>;

// The upper-casing under which an NTFS folder lists its entries.
char16_t UpperForListing(char16_t unit) {
    // U+00E9 becomes U+00C9. The division sign U+00F7 has no case, and the capital of U+00FF does
    // not lie 0x20 below it, so both stay as they are.
    if ((unit >= u'a' && unit <= u'z') || (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7))
        return static_cast<char16_t>(unit - 0x20);
    return unit;
}

// Upper-casing puts "a" (as 0x41) before "_" (0x5F). Names equal but for case fall through to the
// raw comparison, which puts "A" before "a"; without it their order would be left to std::sort.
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

// A path that cannot be resolved counts as missing, and so does a link whose target is gone.
bool Stat(const std::u16string& path, struct stat& status) {
    const std::optional<std::string> resolved = ResolvedPath(path);
    return resolved && stat(resolved->c_str(), &status) == 0;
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
    // Put in front after the sort, because a name such as "!a" would sort ahead of the dots.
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

}  // namespace veneerkit::platform
