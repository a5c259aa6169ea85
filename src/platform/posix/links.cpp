/*
 * Tests, deletes and resolves links, and turns the name of a folder entry into UTF-8 that can be
 * shown. The link calls act on the link itself, while RealPath follows it.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/folders.h"
#include "platform/utf8_text.h"

namespace veneerkit::platform {

// lstat does not follow the link, so one whose target is gone still counts; a path that cannot be
// examined does not.
bool IsLink(const std::filesystem::path& path) {
    struct stat status;
    return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool CanDeleteLinkItself(const std::filesystem::path&) {
    return true;
}

std::error_code DeleteLink(const std::filesystem::path& link) {
    if (unlink(link.c_str()) == 0) return {};
    return {errno, std::generic_category()};
}

std::optional<std::filesystem::path> RealPath(const std::filesystem::path& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                           &std::free);
    if (!real) return std::nullopt;
    return std::filesystem::path(real.get());
}

EntryName EntryNameOf(const std::filesystem::path& name) {
    const std::u16string decoded = DecodeUtf8Lossless(name.native());
    EntryName entry;
    std::u16string text;
    // The byte 0xE9 arrives as U+DCE9 and is written as the four characters \xe9. A name that
    // really spells those characters gives the same utf8, so the text flag is cleared to tell the
    // two apart.
    for (const char16_t unit : decoded) {
        // A byte that is not UTF-8 comes back as U+DC80 to U+DCFF.
        if (unit < 0xDC80 || unit > 0xDCFF) {
            text += unit;
            continue;
        }
        constexpr char kDigits[] = "0123456789abcdef";
        const unsigned byte = unit - 0xDC00;
        text += u"\\x";
        text += static_cast<char16_t>(kDigits[byte >> 4]);
        text += static_cast<char16_t>(kDigits[byte & 15]);
        entry.text = false;
    }
    entry.utf8 = EncodeUtf8(text);
    return entry;
}

}  // namespace veneerkit::platform
