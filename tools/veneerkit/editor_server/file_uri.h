// The file URIs an editor names documents by, and the paths they stand for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veneerkit::tool {

// The path of a "file:" URI on this machine's own disk; nothing for another scheme, another
// host, or an escape that decodes to a NUL or to no UTF-8.
std::optional<std::u16string> PathOfFileUri(std::string_view uri);
// The URI of a full path.
std::string FileUriOf(const std::u16string& path);

}  // namespace veneerkit::tool
