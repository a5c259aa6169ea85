// The file answers of one module's loaded skins. The theme folder is located once, and each
// value's check kept until the tables or the folder change, so that asking for a file again costs
// one existence check.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/file_inside.h"

namespace veneerkit {

class FileAnswers {
public:
    // The path a host opens for value, read from the skin file in subFolder of themeFolder (which
    // ends in a separator), when that names a file or folder inside the theme on disk; nothing
    // otherwise. value must be a view into the loaded tables: its place in them is its key.
    std::optional<std::u16string> Find(const std::u16string& themeFolder,
                                       std::u16string_view subFolder, std::u16string_view value);

    // At each load: the tables' values may lie elsewhere, and the folder is located again.
    void Forget() {
        checks_.clear();
        place_.reset();
    }

private:
    struct Kept {
        std::size_t size;
        platform::FileCheck check;
    };

    std::u16string themeFolder_;
    std::shared_ptr<const platform::FolderPlace> place_;
    std::unordered_map<const char16_t*, Kept> checks_;
};

}  // namespace veneerkit
