// The tool talks UTF-8 on its command line and console; the core talks UTF-16.
#pragma once

#include <string>
#include <string_view>

#include "platform/utf8_text.h"

namespace veneerkit::tool {

// The text in double quotes, as UTF-8, for messages.
std::string Quoted(std::u16string_view text);

}  // namespace veneerkit::tool
