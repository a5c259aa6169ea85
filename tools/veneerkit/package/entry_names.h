// Which entry names a theme package may hold: relative paths that mean the same file on Windows
// and POSIX and stay inside the folder they are unpacked into.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace veneerkit::tool {

struct NameFault {
    const char* rule;
    std::string message;
};

// The first rule the name breaks, if any. A folder's name ends in one "/", which is not a fault.
std::optional<NameFault> CheckEntryName(std::string_view name);

// The name in NFC, so that two spellings of one text (U+00E9, or "e" and U+0301), which look
// alike and are one file on some file systems, compare alike. Takes valid UTF-8.
std::u16string NormalizedName(std::string_view name);

// The normalized name case-folded (Unicode's simple case folding, which folds every letter
// Windows does), so that two names that are one file on Windows fold alike.
std::u16string FoldNameCase(std::string_view name);

// A folder name from a display name (UTF-8): ASCII letters lower-cased, digits and letters beyond
// ASCII kept, every other run of characters one "-".
std::string FolderNameFor(const std::string& displayName);

}  // namespace veneerkit::tool
