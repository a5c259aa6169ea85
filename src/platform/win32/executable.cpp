/*
 * Asks for the null module, which Windows takes as the process's executable.
 */
#include "platform/paths.h"
#include "platform/win32/module_file_name.h"

namespace veneerkit::platform {

std::u16string ExecutablePath() {
    return ModuleFileName(nullptr);
}

}  // namespace veneerkit::platform
