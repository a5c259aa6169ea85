// Private-profile files read whole through the platform door and parsed once.
#pragma once

#include <memory>
#include <string>

#include "ini/profile_document.h"

namespace veneerkit {

// The private-profile file at path, read once (ReadRegularFile) and parsed; null when it cannot be
// read, which the profile reads answer as a missing file. As the Windows functions do, a file read
// before is parsed again only when its version changed since, or when that read could not be sure
// of it.
std::shared_ptr<const ProfileDocument> ReadProfileFile(const std::u16string& path);

}  // namespace veneerkit
