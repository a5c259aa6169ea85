// A theme's skin file read as the library reads it, through the library's own parse, with the
// places of its parts kept for the checks and pages that point at them.
#pragma once

#include <cstdint>
#include <filesystem>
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

SkinFile ReadSkinFile(const std::filesystem::path& path);

}  // namespace veneerkit::tool
