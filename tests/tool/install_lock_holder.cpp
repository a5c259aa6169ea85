// Holds the install lock for the package test, so that the test, not chance, decides when an
// install may go on: takes the lock file named by its argument, says "held" on stdout, and lets go
// when its stdin closes.
#include <cstdio>
#include <filesystem>

#include "platform/file_lock.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: install_lock_holder LOCK-FILE\n");
        return 2;
    }
    const veneerkit::platform::FileLock lock(std::filesystem::path(argv[1]),
                                             veneerkit::platform::LockMode::Exclusive);
    if (lock.error()) {
        std::fprintf(stderr, "cannot lock %s: %s\n", argv[1], lock.error().message().c_str());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
