#pragma once

#include <windows.h>

#include <string>

namespace veneerkit::platform {

// Full path of the module's file (GetModuleFileNameW; null for the process's executable),
// however long, in its ordinary form: Windows gives a deep one with the long-path prefix, which
// the paths built from it and handed to hosts must not carry. Empty when it cannot be had.
std::u16string ModuleFileName(HMODULE module);

}  // namespace veneerkit::platform
