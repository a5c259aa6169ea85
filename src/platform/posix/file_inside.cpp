#include "platform/file_inside.h"

#include <sys/stat.h>

#include <cstdlib>

#include "native_text.h"
#include "resolved_path.h"

namespace veneerkit::platform {

struct FolderPlace {
    std::string realPath;
    // The folder's path with "." and ".." resolved in its text, as file paths below it are; empty
    // unless that path is the real one, links and all, so that a walk from it may stand for a
    // real path.
    std::string walkFrom;
};

namespace {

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

// The change time moves with every change to the file's links, name or content, and nothing sets
// it back; with the device and inode it tells one file from another put in its place.
std::array<std::uint64_t, 4> StampOf(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            static_cast<std::uint64_t>(status.st_mode),
            static_cast<std::uint64_t>(status.st_ctim.tv_sec) * 1000000000u +
                static_cast<std::uint64_t>(status.st_ctim.tv_nsec)};
}

bool IsFileOrFolder(const struct stat& status) {
    // A FIFO, socket or device would stall or mislead the host that opens it.
    return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
}

enum class Walk { noLink, nothing, link, notBelow };

// Reads the attributes of each component of path below folder without following it: when none is
// a link, the real path of path is the folder's real path followed by those components.
Walk WalkBelow(const FolderPlace& folder, std::string& path, struct stat& status) {
    const std::string& from = folder.walkFrom;
    if (from.empty() || path.size() <= from.size() + 1 || path.back() == '/' ||
        path.compare(0, from.size(), from) != 0 || path[from.size()] != '/')
        return Walk::notBelow;
    for (std::size_t end = path.find('/', from.size() + 1);; end = path.find('/', end + 1)) {
        const bool leaf = end == std::string::npos;
        if (!leaf) path[end] = '\0';
        const int read = lstat(path.c_str(), &status);
        if (!leaf) path[end] = '/';
        if (read != 0) return Walk::nothing;
        if (S_ISLNK(status.st_mode)) return Walk::link;
        if (leaf) return Walk::noLink;
    }
}

}  // namespace

std::shared_ptr<const FolderPlace> LocateFolder(const std::u16string& folder) {
    const std::optional<std::string> native =
        folder.empty() ? std::string(".") : ToNativePath(folder);
    if (!native) return nullptr;
    std::optional<std::string> real = RealPath(*native);
    if (!real) return nullptr;
    std::optional<std::string> walkFrom = folder.empty() ? std::nullopt : ResolvedPath(folder);
    while (walkFrom && walkFrom->size() > 1 && walkFrom->back() == '/') walkFrom->pop_back();
    if (walkFrom && RealPath(*walkFrom) != real) walkFrom.reset();
    return std::make_shared<const FolderPlace>(
        FolderPlace{std::move(*real), walkFrom ? std::move(*walkFrom) : std::string()});
}

std::optional<FileCheck> CheckFileInside(const FolderPlace& folder, const std::u16string& path) {
    std::optional<std::string> resolved = ResolvedPath(path);
    if (!resolved) return std::nullopt;
    struct stat status {};
    switch (WalkBelow(folder, *resolved, status)) {
        case Walk::noLink:
            return FileCheck{FromNativePath(*resolved), IsFileOrFolder(status), StampOf(status)};
        case Walk::nothing:
            return std::nullopt;
        case Walk::link:
        case Walk::notBelow:
            break;
    }
    if (stat(resolved->c_str(), &status) != 0) return std::nullopt;
    FileCheck check{FromNativePath(*resolved), false, StampOf(status)};
    if (!IsFileOrFolder(status)) return check;
    const std::optional<std::string> realFile = RealPath(*resolved);
    check.inside = realFile && LiesInside(*realFile, folder.realPath);
    return check;
}

bool StillInPlace(const FileCheck& check) {
    const std::optional<std::string> native = ToNativePath(check.path);
    struct stat status {};
    return native && stat(native->c_str(), &status) == 0 && StampOf(status) == check.stamp;
}

}  // namespace veneerkit::platform
