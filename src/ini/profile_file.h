// Private-profile files read whole through the platform door and parsed once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ini/profile_document.h"
#include "ini/profile_text.h"
#include "platform/regular_file.h"

namespace veneerkit {

// The private-profile file at path, read once (ReadRegularFile) and parsed; null when it cannot be
// read, which the profile reads answer as a missing file. As the Windows functions do, a file read
// before is parsed again only when its version changed since, or when that read could not be sure
// of it.
std::shared_ptr<const ProfileDocument> ReadProfileFile(const std::u16string& path);

struct ProfileFileRead {
    std::shared_ptr<const ProfileDocument> document;
    // The version the parse was read at, when any later write is sure to change it.
    std::optional<platform::FileVersion> settledVersion;
};
// The same, with the version, for a caller that keeps what it found in the parse.
ProfileFileRead ReadProfileFileWithVersion(const std::u16string& path);
// The file's lines up to the end of the first section that a read of section's values finds (its
// name taken as ProfileLookupName says, ASCII case ignored), the whole file when no such section
// ends before it does, parsed: what such a read finds in the whole file, for a caller that reads
// nothing else of it. Kept as ReadProfileFile keeps a parse, while the file keeps its version.
ProfileFileRead ReadProfileSectionWithVersion(const std::u16string& path,
                                              std::u16string_view section);

struct ProfileTextRead {
    std::optional<ProfileText> text;  // nothing when the file cannot be read
    std::size_t lineFeeds = 0;        // how many LF the text holds, for sizing what holds its lines
    // The version the text was read at, when any later write is sure to change it.
    std::optional<platform::FileVersion> settledVersion;
};
// The file's text alone, decoded as DecodeProfileText says, for a caller that builds its own
// structure from it straight away: its bytes are gone before the text is returned.
ProfileTextRead ReadProfileText(const std::u16string& path);

}  // namespace veneerkit
