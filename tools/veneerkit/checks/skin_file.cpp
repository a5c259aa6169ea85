/*
 * Gives either a parsed document or a refusal, never both, whether the bytes come from disk or
 * from memory.
 */
#include "checks/skin_file.h"

#include <utility>

namespace veneerkit::tool {

SkinFile ReadSkinFile(const std::filesystem::path& path) {
    ThemeFileBytes read = ReadThemeFile(path, kSkinFileLimit);
    SkinFile file;
    if (read.refusal) {
        file.refusal = std::move(read.refusal);
        return file;
    }
    return SkinFileOfBytes(std::move(read.bytes));
}

SkinFile SkinFileOfBytes(std::string bytes) {
    SkinFile file;
    if (bytes.size() > kSkinFileLimit) {
        file.refusal = ReadRefusal{RefusalKind::tooLarge, "larger than 4 MB"};
        return file;
    }
    file.bytes = std::move(bytes);
    // Parsed from the member, since the parameter has been moved from by now.
    file.document.emplace(file.bytes, ProfilePlaces::recorded);
    return file;
}

}  // namespace veneerkit::tool
