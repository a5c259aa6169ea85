// The tool's console: UTF-8 bytes on both builds, whatever the console's code page.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace veneerkit::tool {

// Keys stay in the order they were added, which reads better than sorted.
using Json = nlohmann::ordered_json;

// Call once before any output.
void PrepareConsole();
// One line of text on stdout.
void PrintLine(std::string_view utf8);
void PrintJson(const Json& value);
// One line on stderr, prefixed with the tool's name; line breaks in message become spaces.
void PrintError(std::string_view message);

}  // namespace veneerkit::tool
