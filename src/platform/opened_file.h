// A regular file opened for reading: what each backend gives the whole-file read, which is written
// once above them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "platform/regular_file.h"

namespace veneerkit::platform {

using NativeName = std::filesystem::path::string_type;

// The name the backend's calls take: on Windows in the long-path form.
NativeName NativeFileName(const std::filesystem::path& path);
// Taken up to its first NUL.
NativeName NativeFileName(const std::u16string& path);

// A read refused for reason, with the kind of what is there or the OS's error.
RegularFileRead Refusal(ReadRefusal reason, EntryKind kind, std::error_code error);

class OpenedFile {
public:
    // Opens the regular file at name for reading, sharing it with writers.
    explicit OpenedFile(const NativeName& name);
    ~OpenedFile();
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;

    // Why it is not open: ReadRefusal::notRegularFile or cannotOpen, with the kind or the error.
    const std::optional<RegularFileRead>& refusal() const { return refusal_; }
    // The file's version now; false when it is no regular file or cannot be asked.
    bool Version(FileVersion& version) const;
    // Up to most bytes (at most 1 GiB) from the read position into into; fewer only at the end.
    // False on an error.
    bool Read(char* into, std::size_t most, std::size_t& count);
    bool Rewind();
    // The error of the last call that failed.
    static std::error_code LastError();

private:
    std::intptr_t handle_;
    std::optional<RegularFileRead> refusal_;
};

}  // namespace veneerkit::platform
