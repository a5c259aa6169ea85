/*
 * Replaces a file's content with the given text, in binary mode so that line breaks are written
 * unchanged.
 */
#include "cli/output_file.h"

#include <filesystem>
#include <fstream>

#include "platform/utf8_text.h"
#include "theme_files/tool_error.h"
#include "theme_files/utf8_text.h"

namespace veneerkit::tool {

void WriteOutputFile(const std::string& name, std::string_view text) {
    const std::u16string decoded = platform::DecodeUtf8(name);
    std::ofstream stream(std::filesystem::path(decoded), std::ios::binary | std::ios::trunc);
    stream.write(text.data(), static_cast<std::streamsize>(text.size()));
    stream.close();
    // Tested after close, so that one check covers a failed open, write or final flush.
    if (!stream) throw ToolError(kExitNegative, "cannot write " + Quoted(decoded));
}

}  // namespace veneerkit::tool
