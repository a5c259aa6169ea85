/*
 * Frames messages on a byte stream: a header with Content-Length, a blank line, then that many
 * bytes of body. The reader takes in the whole header before it judges it, and skips the body of a
 * refused message when its length is known, so that the next call to Next starts at a header
 * again. Limits on lines, header and body bound what one message can make it store.
 */
#include "editor_server/message_stream.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace veneerkit::tool {

namespace {

// No header a client writes comes near these.
constexpr std::size_t kHeaderLineLimit = 1024;
constexpr std::size_t kHeaderLinesLimit = 32;
// 65536 bytes, the most the body grows by before more of it has arrived.
constexpr std::size_t kReadChunk = std::size_t{64} << 10;

// Header names match in any case; only ASCII letters are folded, whatever the locale.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
               return lower(x) == lower(y);
           });
}

std::string_view TrimSpaces(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

}  // namespace

// Reads on to the line's end even past the limit, keeping the first 1024 characters, so that the
// next read starts on a new line. A '\\r' counts towards the limit. A last line without '\\n' is
// given up as the end.
MessageReader::LineRead MessageReader::ReadHeaderLine(std::string& line) {
    line.clear();
    bool tooLong = false;
    for (;;) {
        const int unit = in_.get();
        if (unit == std::char_traits<char>::eof()) return LineRead::end;
        if (unit == '\n') break;
        if (line.size() < kHeaderLineLimit)
            line += static_cast<char>(unit);
        else
            tooLong = true;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return tooLong ? LineRead::tooLong : LineRead::line;
}

ReadMessage MessageReader::Next() {
    ReadMessage read;
    std::string line;
    std::size_t lines = 0;
    bool sized = false;
    std::size_t length = 0;
    // Reads the whole header before judging it, so that the next message starts where it should.
    for (;;) {
        const LineRead got = ReadHeaderLine(line);
        if (got == LineRead::end) return read;
        if (got == LineRead::line && line.empty()) {
            if (lines == 0) continue;  // blank lines between messages
            break;
        }
        ++lines;
        // From the 33rd line on, lines are read but not looked into; the problem stays set and the
        // message is refused at the blank line.
        if (got == LineRead::tooLong || lines > kHeaderLinesLimit) {
            read.problem = "a header line too long or too many header lines";
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            read.problem = "a header line without \":\"";
            continue;
        }
        if (!EqualsIgnoringCase(TrimSpaces(std::string_view(line).substr(0, colon)),
                                "Content-Length"))
            continue;
        const std::string_view value = TrimSpaces(std::string_view(line).substr(colon + 1));
        const auto [end, error] =
            std::from_chars(value.data(), value.data() + value.size(), length);
        // The number must fill the whole value: \"12x\", \"-5\" and one too large for size_t all
        // fail. An earlier good length is forgotten too, since from_chars may have overwritten it.
        if (error != std::errc() || end != value.data() + value.size() || value.empty()) {
            read.problem = "a Content-Length that is not a number";
            sized = false;
            continue;
        }
        sized = true;
    }
    if (!read.problem.empty() || !sized) {
        if (read.problem.empty()) read.problem = "a header without Content-Length";
        read.status = ReadMessage::Status::refused;
        // A length that was read still says where the next message starts.
        if (sized)
            in_.ignore(static_cast<std::streamsize>(
                std::min<std::size_t>(length, std::numeric_limits<std::streamsize>::max())));
        return read;
    }
    if (length > bodyLimit_) {
        // Skipped without being stored. The clamp keeps a huge length from turning negative in the
        // signed type.
        in_.ignore(static_cast<std::streamsize>(
            std::min<std::size_t>(length, std::numeric_limits<std::streamsize>::max())));
        if (!in_ || in_.eof()) return read;  // the stream ended inside the body
        read.status = ReadMessage::Status::refused;
        read.problem = "a message of " + std::to_string(length) + " bytes, over the limit of " +
                       std::to_string(bodyLimit_);
        return read;
    }
    // Grown as the bytes come, so that a length the client never sends costs nothing.
    while (read.body.size() < length) {
        const std::size_t had = read.body.size();
        // A length of 150000 is read as 65536, 65536 and 18928 bytes. With length 0 the loop does
        // not run, and the message has an empty body.
        const std::size_t chunk = std::min(kReadChunk, length - had);
        read.body.resize(had + chunk);
        in_.read(read.body.data() + had, static_cast<std::streamsize>(chunk));
        // Fewer bytes than asked for mean that the stream ended or failed; the partial body is
        // dropped, not handed on.
        if (static_cast<std::size_t>(in_.gcount()) != chunk) {
            read.body.clear();
            return read;
        }
    }
    read.status = ReadMessage::Status::message;
    return read;
}

// The length counts bytes, not characters. The flush sends the message now, as the client may be
// waiting for it, and a failed stream gives false.
bool MessageWriter::Write(std::string_view body) {
    out_ << "Content-Length: " << body.size() << "\r\n\r\n";
    out_.write(body.data(), static_cast<std::streamsize>(body.size()));
    out_.flush();
    return static_cast<bool>(out_);
}

}  // namespace veneerkit::tool
