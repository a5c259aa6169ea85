#include "platform/console.h"

namespace veneerkit::platform {

// A POSIX console takes the UTF-8 bytes as they are.
void PrepareUtf8Console() {}

}  // namespace veneerkit::platform
