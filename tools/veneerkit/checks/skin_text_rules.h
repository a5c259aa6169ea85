// The rules on a skin file's bytes: encodings that the library reads otherwise than the author
// saved, or that the two builds read differently.
#pragma once

#include <optional>

#include "checks/file_findings.h"
#include "checks/skin_file.h"

namespace veneerkit::tool {

// Adds the findings on the file's encoding; false when the text is not worth checking further
// (UTF-16 without a byte order mark reads as NULs between the letters).
bool CheckSkinText(const SkinFile& file, FileFindings& findings);

// The file as it means to be read, when it looks like UTF-16 without a byte order mark: with the
// mark it lacks.
std::optional<ProfileDocument> ReadWithMissingMark(const SkinFile& file);

}  // namespace veneerkit::tool
