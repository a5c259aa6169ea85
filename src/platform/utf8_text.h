// UTF-8 as the POSIX file system, file contents and consoles speak it; the core speaks UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace veneerkit::platform {

// Malformed sequences become U+FFFD, split into invalid parts as the Windows decoder splits them,
// so no byte stops a read. The text has room for one unit more than it holds.
std::u16string DecodeUtf8(std::string_view bytes);
// A lone surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

}  // namespace veneerkit::platform
