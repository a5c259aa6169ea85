// The OS's own existence check of a path, which a file answer is measured against: stat on POSIX,
// GetFileAttributesW on Windows, on the path made ready beforehand in the form the call takes; and
// the floor of a check that must open the file, an open for no access and its close.
#pragma once

#include <string>

namespace veneerkit::bench {

class OsExistenceCheck {
public:
    explicit OsExistenceCheck(const std::u16string& path);
    bool operator()() const;
    bool OpenAndClose() const;

private:
    std::u16string wide_;  // Windows
    std::string narrow_;   // POSIX
};

}  // namespace veneerkit::bench
