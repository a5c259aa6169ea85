// The tool talks UTF-8 on its command line and console; the core talks UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace veneerkit::tool {

// Malformed sequences become U+FFFD, so no argument is rejected for its bytes.
std::u16string Utf8ToU16(std::string_view text);
// A lone surrogate becomes U+FFFD.
std::string U16ToUtf8(std::u16string_view text);

}  // namespace veneerkit::tool

namespace veneerkit::tool {

// The text in double quotes, as UTF-8, for messages.
std::string Quoted(std::u16string_view text);

}  // namespace veneerkit::tool
