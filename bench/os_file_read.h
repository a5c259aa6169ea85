// The OS's own read of a whole file, the floor under any load of it: open, fstat and read on
// POSIX, CreateFileW, GetFileSizeEx and ReadFile on Windows, on the path made ready beforehand in
// the form the calls take.
#pragma once

#include <string>

namespace veneerkit::bench {

class OsFileRead {
public:
    explicit OsFileRead(const std::u16string& path);
    // The file's bytes; those read before a failure when it cannot be read whole.
    std::string operator()() const;

private:
    std::u16string wide_;  // Windows
    std::string narrow_;   // POSIX
};

}  // namespace veneerkit::bench
