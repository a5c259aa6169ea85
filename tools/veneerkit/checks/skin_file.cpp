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
    file.bytes = std::move(read.bytes);
    file.document.emplace(file.bytes, ProfilePlaces::recorded);
    return file;
}

}  // namespace veneerkit::tool
