// How the bytes of a private-profile file become UTF-16 text.
#pragma once

#include <string>
#include <string_view>

namespace veneerkit::platform {

// A UTF-16LE or UTF-16BE byte order mark selects that encoding (a lone trailing byte becomes one
// unit of its own), a UTF-8 one selects UTF-8, and text without a mark is in the ANSI code page.
// No byte stops the read. The text has room for one unit more, which the parse that follows may
// need for a closing NUL.
std::u16string DecodeProfileText(std::string_view bytes);

// Text in the code page the Windows functions assume for a file without a byte order mark: the
// ANSI code page on Windows, UTF-8 on POSIX. Malformed input becomes U+FFFD, split into invalid
// parts as the Windows decoder splits them. Room for one unit more, as above. Defined per backend.
std::u16string DecodeAnsiCodePage(std::string_view bytes);

}  // namespace veneerkit::platform
