// The tool's console: UTF-8 bytes on both builds, whatever the console's code page. Theme text
// can hold anything, so no control character (U+0000 to U+001F, U+007F to U+009F) reaches a
// terminal: text shows each as "\x" and two hex digits of its code point ("\x1b"), and a
// backslash as "\x5c" only where what follows it would read as such an escape, so that no text
// reads as another; JSON shows them as "\u" and four hex digits. Text shows the characters drawn
// as nothing or reordering a line (bidirectional controls such as U+202E, default-ignorable ones
// such as U+200B) as "\u{202e}".
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

namespace veneerkit::tool {

// Keys stay in the order they were added, which reads better than sorted.
using Json = nlohmann::ordered_json;

// One line of text on stdout.
void PrintLine(std::string_view utf8);
// One line on stdout of fields parted by tabs; a tab inside a field is escaped as any control is.
void PrintFields(std::initializer_list<std::string_view> utf8Fields);
void PrintJson(const Json& value);
// One line on stderr, prefixed with the tool's name; line breaks in message become spaces.
void PrintError(std::string_view message);
// The same, as "veneerkit: warning: ...".
void PrintWarning(std::string_view message);

}  // namespace veneerkit::tool
