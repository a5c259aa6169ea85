/*
 * Hands the bounded read to the platform layer and rewrites its outcome in the tool's terms: the
 * bytes, or a kind of refusal with a few words of reason.
 */
#include "theme_files/theme_file_reader.h"

#include <string>

#include "platform/regular_file.h"

namespace veneerkit::tool {

namespace {

const char* WhatIsThere(platform::EntryKind kind) {
    switch (kind) {
        case platform::EntryKind::folder:
            return "a folder";
        case platform::EntryKind::fifo:
            return "a FIFO";
        case platform::EntryKind::pipe:
            return "a pipe";
        case platform::EntryKind::device:
            return "a device";
        case platform::EntryKind::socket:
            return "a socket";
        case platform::EntryKind::other:
            break;
    }
    return "something else";
}

ReadRefusal Described(const platform::RegularFileRead& read, std::uintmax_t limit) {
    // Dereferenced unchecked, so the caller must have seen that a refusal is set.
    switch (*read.refusal) {
        case platform::ReadRefusal::notRegularFile:
            return {RefusalKind::notRegularFile,
                    std::string(WhatIsThere(read.kind)) + ", not a regular file"};
        case platform::ReadRefusal::tooLarge:
            // The shift turns bytes into whole MB, rounding down: 4194304 gives "4 MB".
            return {RefusalKind::tooLarge, "larger than " + std::to_string(limit >> 20) + " MB"};
        // Both become one kind; the OS's message is what tells them apart.
        case platform::ReadRefusal::cannotOpen:
        case platform::ReadRefusal::readError:
            break;
    }
    return {RefusalKind::failed, read.error.message()};
}

}  // namespace

ThemeFileBytes ReadThemeFile(const std::filesystem::path& path, std::uintmax_t limit) {
    platform::RegularFileRead read = platform::ReadRegularFile(path, limit);
    // A refusal goes out with empty bytes, whatever read holds.
    if (read.refusal) return ThemeFileBytes{{}, Described(read, limit)};
    return ThemeFileBytes{std::move(read.bytes), std::nullopt};
}

}  // namespace veneerkit::tool
