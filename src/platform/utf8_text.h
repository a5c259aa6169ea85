// UTF-8 as the POSIX file system, file contents and consoles speak it; the core speaks UTF-16.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veneerkit::platform {

// Malformed sequences become U+FFFD, split into invalid parts as the Windows decoder splits them,
// so no byte stops a read. The text has room for one unit more than it holds.
std::u16string DecodeUtf8(std::string_view bytes);
// A lone surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

// Bytes that may not be UTF-8, such as a POSIX file name: each byte of a malformed sequence
// becomes a lone surrogate U+DC80 to U+DCFF, so that EncodeUtf8Lossless gives the bytes back.
std::u16string DecodeUtf8Lossless(std::string_view bytes);
// The inverse: U+DC80 to U+DCFF alone become their byte again. Nothing when the text holds any
// other lone surrogate, which no bytes decode to.
std::optional<std::string> EncodeUtf8Lossless(std::u16string_view text);

}  // namespace veneerkit::platform
