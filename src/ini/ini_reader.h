// Reads skin.ini files with the answers of the private-profile functions, each file read once.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ini/profile_document.h"

namespace veneerkit {

// A key and its value, viewing the file's parsed content: valid while the reader that gave them
// holds that content (until it reads another file).
using IniEntry = std::pair<std::u16string_view, std::u16string_view>;

// One line as a section's delivered lines hold it ("key=value" or bare text), as a skin load reads
// it: key and value trimmed of " \t\r\n", the line cut at its first ";".
IniEntry ReadEntry(std::u16string_view line);
// The same for a line the parse split at its first "=" (value nothing without one), read as its
// delivered text would be.
IniEntry ReadEntry(std::u16string_view key, std::optional<std::u16string_view> value);

// Lives for one theme scan. It reads a file whole when it is first asked about it and answers the
// reads that follow on the same path from that content, so a file replaced meanwhile cannot mix
// two versions into one scan.
class IniReader {
public:
    // At most 259 units of the value, cut before its first ";" and trimmed of spaces. Valid until
    // the next ReadValue on this reader.
    const std::u16string& ReadValue(const std::u16string& key, const std::u16string& section,
                                    const std::u16string& path);
    const std::u16string& ReadValue(const std::u16string& key, const std::u16string& section,
                                    const ProfileDocument* file);

private:
    const ProfileDocument* DocumentOf(const std::u16string& path);
    void ReadFile(const std::u16string& path);

    std::u16string lastValue_;
    std::u16string filePath_;
    std::shared_ptr<const ProfileDocument> file_;
    bool hasFile_ = false;
};

}  // namespace veneerkit
