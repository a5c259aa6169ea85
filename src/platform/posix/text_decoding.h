// How the bytes of a private-profile file become UTF-16 text.
#pragma once

#include <string>
#include <string_view>

namespace veneerkit::platform {

// A UTF-16LE or UTF-16BE byte order mark selects that encoding (a lone trailing byte becomes one
// unit of its own); anything else is UTF-8, with or without its mark. Malformed UTF-8 becomes
// U+FFFD, split into invalid parts as the Windows decoder splits them, so no byte stops the read.
// The text has room for one unit more, which the parse that follows may need for a closing NUL.
std::u16string DecodeProfileText(std::string_view bytes);

}  // namespace veneerkit::platform
