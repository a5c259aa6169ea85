// How the bytes of a private-profile file become UTF-16 text.
#pragma once

#include <string>
#include <string_view>

namespace veneerkit {

// What the bytes were read as: a byte order mark's encoding, or the ANSI code page without one.
enum class ProfileEncoding { ansiCodePage, utf8Bom, utf16LittleEndianBom, utf16BigEndianBom };

struct ProfileText {
    std::u16string text;  // without the byte order mark
    ProfileEncoding encoding = ProfileEncoding::ansiCodePage;
};

// A UTF-16LE or UTF-16BE byte order mark selects that encoding (a lone trailing byte becomes one
// unit of its own), a UTF-8 one selects UTF-8, and text without a mark is in the ANSI code page.
// No byte stops the read. The text has room for one unit more, which the parse that follows may
// need for a closing NUL.
ProfileText DecodeProfileText(std::string_view bytes);

}  // namespace veneerkit
