#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace veneerkit::platform {

// The value of name (such as "OriginalFilename") in a loaded module's version resource, from
// any of its string tables; nothing when the module has no such string. Read from the module's
// own resource, so what is checked is what was loaded; a malformed resource gives nothing.
std::optional<std::u16string> VersionString(HMODULE module, std::u16string_view name);

}  // namespace veneerkit::platform
