// The framing of the editor protocol: each message a header of "Name: value" lines, ended by an
// empty line, that gives the body's length in bytes (Content-Length), then the body, JSON text.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace veneerkit::tool {

// A body a client may send: an open document of the largest skin file the library reads, every
// unit of it escaped, fits with room to spare. Bodies above it are skipped unread.
inline constexpr std::size_t kMessageLimit = std::size_t{32} << 20;

struct ReadMessage {
    enum class Status {
        message,  // body holds one message
        refused,  // a malformed header or a body over the limit, skipped; problem says which
        end,      // the stream ended (the client went away)
    };
    Status status = Status::end;
    std::string body;
    std::string problem;
};

// Reads one message after another; what it holds at a time is one header line (bounded) and one
// body (at most the limit), so that no input makes it hold more.
class MessageReader {
public:
    explicit MessageReader(std::istream& in, std::size_t bodyLimit = kMessageLimit)
        : in_(in), bodyLimit_(bodyLimit) {}

    ReadMessage Next();

private:
    enum class LineRead { line, tooLong, end };
    LineRead ReadHeaderLine(std::string& line);

    std::istream& in_;
    std::size_t bodyLimit_;
};

// Writes each body framed; false once the stream has failed (the client went away).
class MessageWriter {
public:
    explicit MessageWriter(std::ostream& out) : out_(out) {}

    bool Write(std::string_view body);

private:
    std::ostream& out_;
};

}  // namespace veneerkit::tool
