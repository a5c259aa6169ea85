#include "cli/console_output.h"

namespace veneerkit::tool {

// A POSIX console takes the UTF-8 bytes as they are.
void PrepareConsole() {}

}  // namespace veneerkit::tool
