// The file a command writes what it made into, named on the command line.
#pragma once

#include <string>
#include <string_view>

namespace veneerkit::tool {

// Writes text as the whole of the file named (UTF-8); a ToolError when it cannot.
void WriteOutputFile(const std::string& name, std::string_view text);

}  // namespace veneerkit::tool
