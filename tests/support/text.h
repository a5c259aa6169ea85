#pragma once

#include <string>
#include <string_view>

#include "platform/utf8_text.h"
#include "veneerkit/veneerkit.h"

// A literal of the library's character type: wchar_t on Windows, char16_t elsewhere.
#if defined(_WIN32)
#define VK(text) L"" text
#else
#define VK(text) u"" text
#endif

namespace veneerkit::test {

inline std::u16string Utf8ToU16(std::string_view text) {
    return platform::DecodeUtf8(text);
}
inline std::string U16ToUtf8(std::u16string_view text) {
    return platform::EncodeUtf8(text);
}

// The bytes of a UTF-16 LE file with its byte order mark, whatever units the text holds.
std::string Utf16LeFile(std::u16string_view text);

// A library text as std::u16string; null gives the empty string.
std::u16string Text(const vk_char* text);
// A std::u16string as the library's character type, for passing to the exports.
inline const vk_char* Arg(const std::u16string& text) {
    return reinterpret_cast<const vk_char*>(text.c_str());
}

}  // namespace veneerkit::test
