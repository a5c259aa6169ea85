// A skin file read line by line, with line numbers, for lint. The library's reader only ever
// sees the first of repeated sections and gives no line numbers, so lint reads the text itself,
// with the same line rules.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "theme_files/theme_file_reader.h"

namespace veneerkit::tool {

struct ScannedEntry {
    std::u16string key;
    // As the library keeps it: cut at the first ";", trimmed.
    std::u16string value;
    // As a single-value read gives it: trimmed, one level of matching quotes removed.
    std::u16string readValue;
    std::size_t line = 0;
    // From 1, in UTF-16 units of the decoded line: where the key begins, and the value (or where
    // it would, after the "=", when it is empty).
    std::size_t keyColumn = 1;
    std::size_t valueColumn = 1;
};

struct ScannedSection {
    std::u16string name;     // trimmed, as written; empty for the lines before the first header
    std::size_t line = 0;    // of the header; 0 for the lines before the first header
    std::size_t column = 1;  // of its "["
    std::vector<ScannedEntry> entries;
};

struct ScannedComment {
    std::size_t line = 0;
    std::u16string text;  // after the ";", trimmed
};

struct ScannedSkinFile {
    std::vector<ScannedSection> sections;  // in file order, repeats included
    std::vector<ScannedComment> comments;  // the lines that begin with ";"
};

// A larger skin file is not scanned.
inline constexpr std::uintmax_t kSkinFileLimit = 4u << 20;

struct SkinFileScan {
    std::optional<ScannedSkinFile> file;  // when it could be read
    std::optional<ReadRefusal> refusal;   // when not
};

// Decodes a UTF-16 (LE or BE) or UTF-8 BOM, else reads UTF-8.
SkinFileScan ScanSkinFile(const std::filesystem::path& path);
// The same, from the file's bytes.
ScannedSkinFile ScanSkinText(const std::string& bytes);

// "A" to "Z" lower-cased, as the library compares section and key names.
std::u16string FoldAsciiCase(std::u16string_view text);

}  // namespace veneerkit::tool
