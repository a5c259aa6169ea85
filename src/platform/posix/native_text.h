// File names cross to the OS as bytes, UTF-8 where they are text at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veneerkit::platform {

// The bytes of a UTF-16 path, "\" turned into "/"; a byte that is no UTF-8 comes back from the
// lone surrogate FromNativePath made of it. Nothing when the path holds another lone surrogate:
// no file has such a name.
std::optional<std::string> ToNativePath(std::u16string_view path);

// A name or path as the OS gives it, in UTF-16 that ToNativePath turns back into the same bytes.
std::u16string FromNativePath(std::string_view bytes);

}  // namespace veneerkit::platform
