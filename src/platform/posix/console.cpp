#include "platform/console.h"

#include <csignal>

namespace veneerkit::platform {

// A POSIX console takes the UTF-8 bytes as they are.
void PrepareUtf8Console() {}

void PrepareMessageStreams() {
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace veneerkit::platform
