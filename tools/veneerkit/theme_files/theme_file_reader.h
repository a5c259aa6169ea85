// The one way the tool reads a file of a theme. A theme may come from anyone, so it is read as
// the library reads one: a regular file only, opened without blocking, so that a FIFO, a device
// or a folder under a file's name is refused, not waited on or read without end; and only up to
// a limit.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace veneerkit::tool {

enum class RefusalKind {
    notRegularFile,
    tooLarge,
    failed,  // the OS refused to open or read it
};

struct ReadRefusal {
    RefusalKind kind = RefusalKind::failed;
    // In a few words, to follow "cannot be read: ": "a FIFO, not a regular file", "larger than
    // 4 MB", or the OS's own message.
    std::string reason;
};

struct ThemeFileBytes {
    std::string bytes;                   // when read
    std::optional<ReadRefusal> refusal;  // when not
};

// The file's bytes when it is a regular file of at most limit bytes (a whole number of MB).
ThemeFileBytes ReadThemeFile(const std::filesystem::path& path, std::uintmax_t limit);

}  // namespace veneerkit::tool
