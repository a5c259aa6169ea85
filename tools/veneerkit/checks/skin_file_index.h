// Where the sections and keys the library reads stand in a skin file, as written there: the
// first of repeated sections, and in it the last of repeated keys.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checks/skin_file.h"

namespace veneerkit::tool {

struct WrittenEntry {
    std::u16string section;
    std::u16string key;
    std::u16string value;  // as the library keeps it
    std::size_t line = 0;
    std::size_t column = 0;     // of the value, or just after the "=" when it is empty
    std::size_t endColumn = 0;  // just after the value as the library keeps it
};

class SkinFileIndex {
public:
    // An empty index when the file cannot be read.
    explicit SkinFileIndex(const std::filesystem::path& path);
    explicit SkinFileIndex(SkinFile file);

    bool read() const { return file_.document.has_value(); }
    // The section as written, by its lower-cased name; nothing when the file has none.
    std::optional<std::u16string> SectionName(std::u16string_view folded) const;
    // The entry that gives a section's key, by lower-cased names.
    std::optional<WrittenEntry> Entry(std::u16string_view section, std::u16string_view key) const;
    // The entry that gives a key by name alone: its first in the file.
    std::optional<WrittenEntry> FirstEntry(std::u16string_view key) const;
    // The section's entries that a load keeps, in file order, each key once: the line it reads.
    std::vector<WrittenEntry> ReadEntries(std::u16string_view folded) const;
    // The lower-cased name of the section a line lies in; nothing before the first header.
    std::optional<std::u16string> SectionAt(std::size_t line) const;

private:
    SkinFile file_;
    // Built once, so that a page that asks for every key costs no more than the file.
    std::map<std::u16string, std::u16string> sectionNames_;                   // by folded name
    std::map<std::pair<std::u16string, std::u16string>, WrittenEntry> last_;  // folded names
    std::map<std::u16string, WrittenEntry> first_;                            // by folded key
    std::vector<std::pair<std::size_t, std::u16string>> headers_;  // line, folded name; by line
};

}  // namespace veneerkit::tool
