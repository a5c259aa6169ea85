/*
 * Finds where a request's head ends and parses that head into method, target and host. A caller
 * asks RequestHeadEnd about its growing buffer until an offset comes back, then hands exactly that
 * prefix to ParseRequestHead. Neither keeps state between calls, and the result holds copies, so
 * it may outlive the buffer.
 */
#include "serve/http_request.h"

#include <cctype>

namespace veneerkit::tool {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Ignores case, as header names do; the length check keeps b[at] in range, and the casts keep
// negative chars out of tolower, where they are undefined.
bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t at = 0; at < a.size(); ++at) {
        if (std::tolower(static_cast<unsigned char>(a[at])) !=
            std::tolower(static_cast<unsigned char>(b[at])))
            return false;
    }
    return true;
}

// A method or a header name: letters, digits and the few marks a token may hold.
bool IsToken(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7F ||
            std::string_view("()<>@,;:\\\"/[]?={}").find(c) != std::string_view::npos)
            return false;
    }
    return true;
}

}  // namespace

// For "GET / HTTP/1.0" and its blank line the match is at 14, so the result is 18.
std::optional<std::size_t> RequestHeadEnd(std::string_view received) {
    const std::size_t end = received.find("\r\n\r\n");
    if (end == std::string_view::npos) return std::nullopt;
    return end + 4;
}

std::optional<HttpRequest> ParseRequestHead(std::string_view head) {
    std::size_t lineEnd = head.find("\r\n");
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const std::string_view requestLine = head.substr(0, lineEnd);
    const std::size_t firstSpace = requestLine.find(' ');
    const std::size_t lastSpace = requestLine.rfind(' ');
    // Equal positions mean a single space, as in "GET /", which leaves no version. Further spaces
    // end up inside the target and are refused below.
    if (firstSpace == std::string_view::npos || firstSpace == lastSpace) return std::nullopt;
    HttpRequest request;
    request.method = std::string(requestLine.substr(0, firstSpace));
    request.target = std::string(requestLine.substr(firstSpace + 1, lastSpace - firstSpace - 1));
    const std::string_view version = requestLine.substr(lastSpace + 1);
    if (!IsToken(request.method) || request.target.empty() ||
        request.target.find(' ') != std::string::npos ||
        (version != "HTTP/1.1" && version != "HTTP/1.0"))
        return std::nullopt;
    // Each step skips the two bytes of the line break; a line end found right at start is the
    // blank line that closes the head.
    for (std::size_t start = lineEnd + 2; start < head.size(); start = lineEnd + 2) {
        lineEnd = head.find("\r\n", start);
        if (lineEnd == std::string_view::npos || lineEnd == start) break;
        const std::string_view line = head.substr(start, lineEnd - start);
        const std::size_t colon = line.find(':');
        // A space before the colon, or a continuation line that starts with one, fails here
        // because a token holds no space.
        if (colon == std::string_view::npos || !IsToken(line.substr(0, colon))) return std::nullopt;
        if (!SameLetters(line.substr(0, colon), "host")) continue;
        // Two hosts leave it open which one a proxy on the way took.
        if (request.host) return std::nullopt;
        // An empty value still sets host, so a second Host line is refused even then.
        request.host = std::string(Trimmed(line.substr(colon + 1)));
    }
    return request;
}

}  // namespace veneerkit::tool
