// The head of an HTTP/1.x request, as far as a server of one page needs it: what is asked for,
// how, and of which host. Anything a browser may send is read; the rest is refused.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace veneerkit::tool {

// A head longer than this is refused (431): the server's requests are a few hundred bytes.
inline constexpr std::size_t kRequestHeadLimit = 8192;

struct HttpRequest {
    std::string method;
    std::string target;               // as sent: never taken apart into a path
    std::optional<std::string> host;  // the Host header, trimmed; nothing without one
};

// Where the head ends in bytes received so far: the offset past its blank line, or nothing yet.
std::optional<std::size_t> RequestHeadEnd(std::string_view received);
// The request of a whole head (up to and with its blank line); nothing when it is no HTTP/1.x
// request, or names its host twice.
std::optional<HttpRequest> ParseRequestHead(std::string_view head);

}  // namespace veneerkit::tool
