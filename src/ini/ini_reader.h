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
#include "platform/regular_file.h"

namespace veneerkit {

// A key and its value, viewing the file's parsed content: valid while the reader that gave them
// holds that content (until it reads another file).
using IniEntry = std::pair<std::u16string_view, std::u16string_view>;

// One line as a section's delivered lines hold it ("key=value" or bare text), as the walk gives
// it: key and value trimmed of " \t\r\n", the line cut at its first ";".
IniEntry ReadEntry(std::u16string_view line);

// Lives for one skin load or one theme scan. It reads a file whole when it is first asked about it
// (BeginSections always reads afresh) and answers the reads that follow on the same path from
// that content, so a file replaced meanwhile cannot mix two versions into one load.
class IniReader {
public:
    // Starts a walk over the file's sections; false when it has no named section.
    bool BeginSections(const std::u16string& path);
    // The same over a file parsed before; null for one that could not be read.
    bool BeginSections(std::shared_ptr<const ProfileDocument> file);

    // The walk's next section that a read by its name reaches, in file order, with its (key,
    // value) lines in file order, each trimmed of " \t\r\n" and cut at a ";". A repeated name
    // reaches only its first section, so each name comes once and a repeat costs nothing. False
    // after the last.
    bool NextSection(std::u16string_view& name, std::vector<IniEntry>& entries);
    // How many sections the walk gives at most, for sizing what holds them.
    std::size_t SectionCount() const;
    // How many (key, value) lines the walk gives at most, all sections together.
    std::size_t EntryCount() const;
    // The version of the file the walk is over, when read from its path and any later write is
    // sure to change it.
    const std::optional<platform::FileVersion>& walkedVersion() const { return walkedVersion_; }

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
    std::optional<platform::FileVersion> fileVersion_;
    std::shared_ptr<const ProfileDocument> walked_;
    std::optional<platform::FileVersion> walkedVersion_;
    std::size_t nextSection_ = 0;
};

}  // namespace veneerkit
