#include <unistd.h>

#include <string>

#include "native_text.h"
#include "platform/paths.h"

namespace veneerkit::platform {

std::u16string ExecutablePath() {
    // readlink does not say whether it cut the path, so grow until the result leaves room.
    std::string buffer(256, '\0');
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length <= 0) return {};
        if (static_cast<std::size_t>(length) < buffer.size()) {
            buffer.resize(static_cast<std::size_t>(length));
            return FromNativePath(buffer);
        }
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace veneerkit::platform
