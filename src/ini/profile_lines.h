// The lines of a private-profile text as the profile functions split them: one pass that hands
// each header, key line, comment and ignored line to a sink, so that a tool's document and a
// host's skin table are built by the same rules, each straight from the text.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace veneerkit {

// The blanks that the profile functions trim: space, tab, vertical tab and form feed.
inline bool IsProfileBlank(char16_t unit) {
    return unit == u' ' || unit == u'\t' || unit == u'\v' || unit == u'\f';
}

std::u16string_view TrimBlanks(std::u16string_view text);

// Where a line's parts stand: 1-based line and columns of the text (UTF-16 units).
struct ProfileLinePlace {
    std::size_t line = 0;
    std::size_t column = 0;       // of the line's first unit that is no blank
    std::size_t valueColumn = 0;  // just after the "=" when the value is empty; 0 without one
    // No NUL and no ";" anywhere in the line: its parts are already what a read of its delivered
    // text gives.
    bool plain = true;
};

// A line of a section that holds no key and value as a theme means them: a line without "=" is
// delivered as bare text, its whole text taken for a key of no value; a "[" without a closing "]"
// starts no section, so the line and those after it stay in the section above.
enum class IgnoredLineReason { noEquals, unclosedHeader };

// Calls, in the text's order, for each line that is not blank:
//   sink.Header(name, place)          a "[name]" line, name trimmed and cut at a NUL;
//   sink.Line(key, value, place)      a line of the section above, value nothing without "=";
//   sink.Comment(text, place)         a line starting with ";", the text after it;
//   sink.Ignored(reason, place)       before the Line call of a line that is no key and value.
// It stops after a header once sink.Finished() holds.
// CR, LF and CR LF each end a line. Each part ends at its first NUL, as a C string would. The views
// point into text; the sink may overwrite the text behind the line it is given.
template <typename Sink>
void ScanProfileLines(std::u16string_view text, Sink& sink);

// How many LF the text holds, for sizing what a parse of it fills: several units at a time, as a
// plain count compiles to a unit at a time. In bytes too, for a file in UTF-8 or a code page, in
// whose second bytes no LF ever stands.
std::size_t CountLineFeeds(std::u16string_view text);
std::size_t CountLineFeeds(std::string_view bytes);

namespace profile_lines {

inline std::u16string_view TrimEnd(std::u16string_view text) {
    std::size_t end = text.size();
    while (end > 0 && IsProfileBlank(text[end - 1])) --end;
    return text.substr(0, end);
}

inline std::u16string_view TrimStart(std::u16string_view text) {
    std::size_t begin = 0;
    while (begin < text.size() && IsProfileBlank(text[begin])) ++begin;
    return text.substr(begin);
}

inline std::u16string_view CutAtNul(std::u16string_view text) {
    return text.substr(0, text.find(u'\0'));
}

}  // namespace profile_lines

template <typename Sink>
void ScanProfileLines(std::u16string_view text, Sink& sink) {
    using namespace profile_lines;
    constexpr std::size_t npos = std::u16string_view::npos;
    const std::size_t size = text.size();
    std::size_t position = 0;
    for (std::size_t lineNumber = 1; position < size; ++lineNumber) {
        // One pass finds the line's end, its first "=" and whether it holds a NUL, which few lines
        // do.
        const std::size_t lineStart = position;
        std::size_t lineEnd = position;
        std::size_t equals = npos;
        bool hasNul = false;
        bool hasSemicolon = false;
        for (; lineEnd < size; ++lineEnd) {
            // Letters and most of a line's text lie above all of these: one comparison for them.
            const char16_t unit = text[lineEnd];
            if (unit > u'=') continue;
            if (unit <= u'\r') {
                if (unit == u'\r' || unit == u'\n') break;
                hasNul |= unit == u'\0';
            } else if (unit == u'=') {
                if (equals == npos) equals = lineEnd;
            } else {
                hasSemicolon |= unit == u';';
            }
        }
        const std::u16string_view line =
            TrimStart(TrimEnd(text.substr(position, lineEnd - position)));
        // The LF of a CR LF would only end an empty line, which the rules skip anyway.
        position = lineEnd + 1;
        if (lineEnd + 1 < size && text[lineEnd] == u'\r' && text[lineEnd + 1] == u'\n') ++position;
        if (line.empty()) continue;
        const auto cut = [hasNul](std::u16string_view part) {
            return hasNul ? CutAtNul(part) : part;
        };
        const auto column = [&](std::u16string_view part) {
            return static_cast<std::size_t>(part.data() - text.data()) - lineStart + 1;
        };
        ProfileLinePlace place{lineNumber, column(line), 0, !hasNul && !hasSemicolon};
        if (line.front() == u';') {
            sink.Comment(line.substr(1), place);
            continue;
        }
        if (line.front() == u'[') {
            const std::size_t close = line.rfind(u']');
            if (close != npos) {
                sink.Header(cut(TrimStart(TrimEnd(line.substr(1, close - 1)))), place);
                if (sink.Finished()) return;
                continue;
            }
            sink.Ignored(IgnoredLineReason::unclosedHeader, place);
        } else if (equals == npos) {
            sink.Ignored(IgnoredLineReason::noEquals, place);
        }
        if (equals == npos) {
            sink.Line(cut(line), std::nullopt, place);
        } else {
            // Blanks are all the trim takes, so the line still holds the "=".
            equals -= static_cast<std::size_t>(line.data() - text.data());
            const std::u16string_view value = TrimStart(line.substr(equals + 1));
            place.valueColumn = column(value);
            sink.Line(cut(TrimEnd(line.substr(0, equals))), cut(value), place);
        }
    }
}

}  // namespace veneerkit
