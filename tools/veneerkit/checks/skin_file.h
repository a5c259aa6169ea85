// A theme's skin file read as the library reads it, through the library's own parse, with the
// places of its parts kept for the checks and pages that point at them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "ini/profile_document.h"
#include "theme_files/theme_file_reader.h"

namespace veneerkit::tool {

// A larger skin file is not read.
inline constexpr std::uintmax_t kSkinFileLimit = 4u << 20;

struct SkinFile {
    std::string bytes;                        // as on disk, for the checks of its encoding
    std::optional<ProfileDocument> document;  // when it could be read
    std::optional<ReadRefusal> refusal;       // when not
};

// The bytes of a theme's skin files that an editor holds unsaved, by the sub-folder's name
// lower-cased: the checks read them in place of the files on disk.
using EditedSkinFiles = std::map<std::u16string, std::string>;

SkinFile ReadSkinFile(const std::filesystem::path& path);
// The same of a file's bytes held elsewhere (an editor's unsaved text), refused as too large as a
// file on disk would be.
SkinFile SkinFileOfBytes(std::string bytes);

}  // namespace veneerkit::tool
