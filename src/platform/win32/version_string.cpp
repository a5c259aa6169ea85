#include "platform/win32/version_string.h"

#include <cstdint>
#include <cstring>

namespace veneerkit::platform {

namespace {

// One block of a version resource: a length in bytes that covers its children, the length of its
// value (in units for text), a type, a key, then the value and the children, each on a 4-byte
// boundary from the resource's start.
struct Block {
    std::u16string key;
    std::size_t valueStart = 0;
    std::size_t valueEnd = 0;
    std::size_t childrenStart = 0;
    std::size_t end = 0;
};

class ResourceBytes {
public:
    ResourceBytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    // The block at offset, which must lie within limit; nothing when it runs past.
    std::optional<Block> BlockAt(std::size_t offset, std::size_t limit) const {
        if (limit > size_ || offset > limit || limit - offset < 6) return std::nullopt;
        const std::size_t length = Unit(offset);
        const std::size_t valueLength = Unit(offset + 2);
        const bool text = Unit(offset + 4) == 1;
        if (length < 6 || length > limit - offset) return std::nullopt;
        Block block;
        block.end = offset + length;
        std::size_t at = offset + 6;
        for (;; at += 2) {
            if (block.end - at < 2) return std::nullopt;
            const char16_t unit = Unit(at);
            if (unit == 0) break;
            block.key.push_back(unit);
        }
        block.valueStart = std::min(Aligned(at + 2), block.end);
        const std::size_t valueBytes = text ? valueLength * 2 : valueLength;
        block.valueEnd = std::min(block.valueStart + valueBytes, block.end);
        block.childrenStart = std::min(Aligned(block.valueEnd), block.end);
        return block;
    }

    // The text of a block's value, up to its first NUL.
    std::u16string Text(const Block& block) const {
        std::u16string text;
        for (std::size_t at = block.valueStart; block.valueEnd - at >= 2; at += 2) {
            const char16_t unit = Unit(at);
            if (unit == 0) break;
            text.push_back(unit);
        }
        return text;
    }

private:
    static std::size_t Aligned(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }
    char16_t Unit(std::size_t offset) const {
        std::uint16_t unit = 0;
        std::memcpy(&unit, data_ + offset, sizeof unit);
        return static_cast<char16_t>(unit);
    }

    const unsigned char* data_;
    std::size_t size_;
};

// Calls visit on each child of parent until it answers true; every step moves forward, so a
// resource is walked once.
template <typename Visit>
bool AnyChild(const ResourceBytes& bytes, const Block& parent, Visit visit) {
    std::size_t at = parent.childrenStart;
    while (at < parent.end) {
        const std::optional<Block> child = bytes.BlockAt(at, parent.end);
        if (!child) return false;
        if (visit(*child)) return true;
        at = (child->end + 3) & ~std::size_t{3};
    }
    return false;
}

}  // namespace

std::optional<std::u16string> VersionString(HMODULE module, std::u16string_view name) {
    // Both are numbers, so the ANSI form takes them as well as the wide one.
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(VS_VERSION_INFO), RT_VERSION);
    if (found == nullptr) return std::nullopt;
    HGLOBAL loaded = LoadResource(module, found);
    const DWORD size = SizeofResource(module, found);
    const void* data = loaded == nullptr ? nullptr : LockResource(loaded);
    if (data == nullptr || size == 0) return std::nullopt;
    const ResourceBytes bytes(static_cast<const unsigned char*>(data), size);
    const std::optional<Block> root = bytes.BlockAt(0, size);
    if (!root || root->key != u"VS_VERSION_INFO") return std::nullopt;
    std::optional<std::u16string> value;
    AnyChild(bytes, *root, [&](const Block& fileInfo) {
        return fileInfo.key == u"StringFileInfo" &&
               AnyChild(bytes, fileInfo, [&](const Block& table) {
                   return AnyChild(bytes, table, [&](const Block& entry) {
                       if (entry.key != name) return false;
                       value = bytes.Text(entry);
                       return true;
                   });
               });
    });
    return value;
}

}  // namespace veneerkit::platform
