// Parsed private-profile files, kept for the ten most recently read paths.
#pragma once

#include <memory>
#include <string_view>

#include "profile_document.h"

namespace veneerkit::platform {

// The document of the file at path, parsed anew only when the file changed since it was last
// read; null when the file cannot be read.
std::shared_ptr<const ProfileDocument> LoadProfileDocument(std::u16string_view path);

// Forgets every parsed file, so that the next read of each one parses it again.
void DropProfileCache();

}  // namespace veneerkit::platform
