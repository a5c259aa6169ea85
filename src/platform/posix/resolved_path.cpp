/*
 * Turns a UTF-16 path into native bytes and normalizes them as text, without asking the file
 * system.
 */
#include "resolved_path.h"

#include <filesystem>

#include "native_text.h"

namespace veneerkit::platform {

std::optional<std::string> ResolvedPath(const std::u16string& path) {
    if (path.empty() || path.find_first_of(u"*?") != std::u16string::npos) return std::nullopt;
    std::optional<std::string> native = ToNativePath(path);
    if (!native || native->empty()) return std::nullopt;
    const bool trailing = native->back() == '/';
    std::string resolved = std::filesystem::path(*native).lexically_normal().string();
    // Normalizing can lose the final slash: "a/../" becomes ".", and is returned as "./".
    if (trailing && (resolved.empty() || resolved.back() != '/')) resolved += '/';
    return resolved;
}

}  // namespace veneerkit::platform
