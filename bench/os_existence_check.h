// The OS's own existence check of a path, which a file answer is measured against: stat on POSIX,
// GetFileAttributesW on Windows, on the path made ready beforehand in the form the call takes.
#pragma once

#include <string>

namespace veneerkit::bench {

class OsExistenceCheck {
public:
    explicit OsExistenceCheck(const std::u16string& path);
    bool operator()() const;

private:
    std::u16string wide_;  // Windows
    std::string narrow_;   // POSIX
};

}  // namespace veneerkit::bench
