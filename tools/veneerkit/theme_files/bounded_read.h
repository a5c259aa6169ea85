// What both builds' ReadThemeFile share: the refusals, and reading up to the limit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "theme_files/theme_file_reader.h"

namespace veneerkit::tool {

inline ThemeFileBytes Refused(RefusalKind kind, std::string reason) {
    return ThemeFileBytes{{}, ReadRefusal{kind, std::move(reason)}};
}

inline ThemeFileBytes NotRegular(const char* what) {
    return Refused(RefusalKind::notRegularFile, std::string(what) + ", not a regular file");
}

inline ThemeFileBytes TooLarge(std::uintmax_t limit) {
    return Refused(RefusalKind::tooLarge, "larger than " + std::to_string(limit >> 20) + " MB");
}

inline ThemeFileBytes Failed(const std::error_code& error) {
    return Refused(RefusalKind::failed, error.message());
}

// Up to one byte past the limit, so that a file that grew after its size was asked is caught
// too. readChunk fills at most the given count and gives what it read, 0 at the end, or nothing
// on an error, which lastError then describes.
template <typename ReadChunk, typename LastError>
ThemeFileBytes ReadUpTo(std::uintmax_t limit, ReadChunk readChunk, LastError lastError) {
    ThemeFileBytes read;
    char buffer[64 * 1024];
    while (read.bytes.size() <= limit) {
        const std::optional<std::size_t> count = readChunk(buffer, sizeof buffer);
        if (!count) return lastError();
        if (*count == 0) return read;
        read.bytes.append(buffer, *count);
    }
    return TooLarge(limit);
}

}  // namespace veneerkit::tool
