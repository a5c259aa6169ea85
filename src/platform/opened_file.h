// A regular file opened for reading: what each backend gives the whole-file read, which is written
// once above them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace veneerkit::platform {

class OpenedFile {
public:
    // Opens path (taken up to its first NUL) for reading, sharing it with writers.
    explicit OpenedFile(const std::u16string& path);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    bool isOpen() const;
    // The file's version now; false when it is no regular file or cannot be asked.
    bool Version(FileVersion& version) const;
    // Up to most bytes (at most 1 GiB) from the read position into into; fewer only at the end.
    // False on an error.
    bool Read(char* into, std::size_t most, std::size_t& count);
    bool Rewind();

private:
    std::intptr_t handle_;
};

}  // namespace veneerkit::platform
