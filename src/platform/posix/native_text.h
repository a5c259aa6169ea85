// File names cross to the OS as UTF-8 bytes.
#pragma once

#include <string>
#include <string_view>

namespace veneerkit::platform {

// UTF-8 bytes of a UTF-16 path, "\" turned into "/"; a lone surrogate becomes U+FFFD.
std::string ToNativePath(std::u16string_view path);

}  // namespace veneerkit::platform
