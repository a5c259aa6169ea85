#include <windows.h>

#include "platform/folders.h"
#include "platform/utf8_text.h"
#include "platform/win32/entry_in_folder.h"
#include "platform/win32/final_path.h"
#include "platform/win32/open_for_query.h"

namespace veneerkit::platform {

namespace {

// The entry at path itself, a link not followed, and its attributes; empty when it cannot be
// opened. Wine opens what a Unix link leads to even so, and gives no reparse attribute.
UniqueFile OpenItself(const std::filesystem::path& path, DWORD& attributes) {
    UniqueFile entry = OpenForQuery(path.wstring(), FILE_FLAG_OPEN_REPARSE_POINT);
    FILE_ATTRIBUTE_TAG_INFO tag{};
    if (!entry ||
        !GetFileInformationByHandleEx(entry.get(), FileAttributeTagInfo, &tag, sizeof tag))
        return {};
    attributes = tag.FileAttributes;
    return entry;
}

}  // namespace

bool IsLink(const std::filesystem::path& path) {
    DWORD attributes = 0;
    const UniqueFile entry = OpenItself(path, attributes);
    if (!entry) return false;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return true;
    // A device or pipe is no link, and has no final path to compare.
    return GetFileType(entry.get()) == FILE_TYPE_DISK && !IsAtItsOwnPath(entry.get(), path);
}

bool CanDeleteLinkItself(const std::filesystem::path& link) {
    DWORD attributes = 0;
    return OpenItself(link, attributes) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

std::error_code DeleteLink(const std::filesystem::path& link) {
    DWORD attributes = 0;
    if (!OpenItself(link, attributes) || !(attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return {ERROR_ACCESS_DENIED, std::system_category()};
    // Both delete a reparse point itself: a link to a folder or a junction is a folder's entry.
    const BOOL deleted = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(link.c_str())
                                                                 : DeleteFileW(link.c_str());
    if (deleted) return {};
    return {static_cast<int>(GetLastError()), std::system_category()};
}

std::optional<std::filesystem::path> RealPath(const std::filesystem::path& path) {
    const UniqueFile entry = OpenForQuery(path.wstring());
    if (!entry) return std::nullopt;
    const std::optional<std::wstring> real = FinalPathOf(entry.get());
    if (!real) return std::nullopt;
    return std::filesystem::path(*real);
}

EntryName EntryNameOf(const std::filesystem::path& name) {
    const std::wstring& units = name.native();
    EntryName entry;
    std::u16string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto unit = static_cast<char16_t>(units[i]);
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        const bool paired =
            high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (paired) {
            text += unit;
            text += static_cast<char16_t>(units[++i]);
        } else if (high || low) {
            constexpr char kDigits[] = "0123456789abcdef";
            text += u"\\x";
            for (int shift = 12; shift >= 0; shift -= 4)
                text += static_cast<char16_t>(kDigits[(unit >> shift) & 15]);
            entry.text = false;
        } else {
            text += unit;
        }
    }
    entry.utf8 = EncodeUtf8(text);
    return entry;
}

}  // namespace veneerkit::platform
