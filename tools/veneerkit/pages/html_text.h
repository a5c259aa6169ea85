// Text for an HTML page. Theme text only ever reaches the page through HtmlEscaped, so that it
// stays text wherever it goes: element text, SVG text, or a double-quoted attribute.
#pragma once

#include <string>
#include <string_view>

namespace veneerkit::tool {

// UTF-8 with & < > " ' as character references and control characters as U+FFFD.
std::string HtmlEscaped(std::u16string_view text);
std::string HtmlEscaped(std::string_view utf8);

// RFC 4648 base64 with padding, for data: URIs.
std::string Base64(std::string_view bytes);

}  // namespace veneerkit::tool
