#include <sys/stat.h>

#include "native_text.h"
#include "platform/platform.h"

namespace veneerkit::platform {

std::optional<std::uint64_t> FindFileSize(const std::u16string& path) {
    // A search for "folder\" matches no entry, though the folder exists.
    if (path.empty() || path.back() == u'\\' || path.back() == u'/') return std::nullopt;
    struct stat status {};
    if (stat(ToNativePath(path).c_str(), &status) != 0) return std::nullopt;
    if (S_ISDIR(status.st_mode)) return 0;
    return static_cast<std::uint64_t>(status.st_size);
}

}  // namespace veneerkit::platform
