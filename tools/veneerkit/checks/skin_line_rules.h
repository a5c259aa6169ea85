// The rules on a skin file's lines as the library's parse records them: what a theme's author
// wrote that the host reads otherwise, or not at all.
#pragma once

#include "checks/file_findings.h"
#include "ini/profile_document.h"

namespace veneerkit::tool {

struct SkinFileRole {
    // A theme's common file, whose keys a lookup also finds by name alone, and whose [Skin]
    // Description names the theme.
    bool common = false;
};

void CheckSkinLines(const ProfileDocument& document, SkinFileRole role, FileFindings& findings);

}  // namespace veneerkit::tool
