/*
 * Turns a store tree into the bytes of a store file and back. The file is one text line, holding
 * the magic, the body's length in decimal and its checksum in hex, followed by a binary body.
 * Encoding builds the body first because the line describes it; decoding checks the line, length
 * and checksum before it parses the body. PutKey and BodyReader::Key walk the tree by recursion in
 * the same field order, so they must change together. Decoding gives a complete tree or nullopt.
 */
#include "store_format.h"

#include <cstdio>

#include "crc32.h"
#include "folded_name.h"
#include "key_path.h"
#include "predefined_root.h"

namespace orvexa {

namespace {

constexpr std::string_view kMagic = "orvexa-store 1 ";

// Least significant byte first, whatever the host's byte order: 0x00000102 is written as 02 01 00
// 00.
void PutU32(std::string& out, uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void PutName(std::string& out, const std::u16string& name) {
    PutU32(out, static_cast<uint32_t>(name.size()));
    for (const char16_t unit : name) {
        out += static_cast<char>(unit & 0xFF);
        out += static_cast<char>(unit >> 8);
    }
}

void PutKey(std::string& out, const StoredKey& key) {
    PutName(out, key.name);
    PutU32(out, static_cast<uint32_t>(key.values.size()));
    // The folded map key is not written; the reader works it out again from the name.
    for (const auto& [folded, value] : key.values) {
        PutName(out, value.name);
        PutU32(out, value.type);
        PutU32(out, static_cast<uint32_t>(value.bytes.size()));
        out += value.bytes;
    }
    PutU32(out, static_cast<uint32_t>(key.subkeys.size()));
    for (const auto& [folded, subkey] : key.subkeys) PutKey(out, *subkey);
}

// Reads the body; every count is checked against the bytes left before anything is allocated.
class BodyReader {
public:
    explicit BodyReader(std::string_view body) : rest_(body) {}

    bool U32(uint32_t& value) {
        if (rest_.size() < 4) return false;
        value = 0;
        for (int index = 3; index >= 0; --index)
            value = (value << 8) | static_cast<uint8_t>(rest_[static_cast<std::size_t>(index)]);
        rest_.remove_prefix(4);
        return true;
    }

    bool Name(std::u16string& name) {
        uint32_t units = 0;
        // Halving what is left, rather than doubling units, cannot overflow: with 7 bytes left, 3
        // units fit and 4 are refused.
        if (!U32(units) || rest_.size() / 2 < units) return false;
        name.resize(units);
        for (std::size_t index = 0; index < units; ++index) {
            name[index] = static_cast<char16_t>(static_cast<uint8_t>(rest_[2 * index]) |
                                                (static_cast<uint8_t>(rest_[2 * index + 1]) << 8));
        }
        rest_.remove_prefix(2 * static_cast<std::size_t>(units));
        return true;
    }

    // Takes the name, values and subkeys from the front of the body. On false, key may be half
    // filled and must be dropped. A root has depth 0, and the limit on depth also bounds the
    // recursion.
    bool Key(StoredKey& key, std::size_t depth) {
        if (depth > kMaxKeyDepth || !Name(key.name)) return false;
        // SplitKeyPath cuts at backslashes and drops empty names, so no path could reach such a
        // key. The root's name is left to DecodeStore, which wants it empty.
        if (depth > 0 && (key.name.empty() || key.name.size() > kMaxKeyNameLength ||
                          key.name.find(u'\\') != std::u16string::npos))
            return false;
        uint32_t valueCount = 0;
        if (!U32(valueCount)) return false;
        for (uint32_t index = 0; index < valueCount; ++index) {
            StoredValue value;
            uint32_t byteCount = 0;
            if (!Name(value.name) || !U32(value.type) || !U32(byteCount) ||
                rest_.size() < byteCount)
                return false;
            value.bytes = std::string(rest_.substr(0, byteCount));
            rest_.remove_prefix(byteCount);
            // Names that fold alike are duplicates: emplace then inserts nothing, and the whole
            // file is refused rather than one value being dropped.
            if (!key.values.emplace(FoldedName(value.name), std::move(value)).second) return false;
        }
        uint32_t subkeyCount = 0;
        if (!U32(subkeyCount)) return false;
        // The count reserves nothing; one that is too large fails at the first read past the
        // body's end.
        for (uint32_t index = 0; index < subkeyCount; ++index) {
            auto subkey = std::make_unique<StoredKey>();
            if (!Key(*subkey, depth + 1)) return false;
            auto folded = FoldedName(subkey->name);
            if (!key.subkeys.emplace(std::move(folded), std::move(subkey)).second) return false;
        }
        return true;
    }

    bool AtEnd() const { return rest_.empty(); }

private:
    std::string_view rest_;
};

bool ParseDecimal(std::string_view text, uint64_t& value) {
    // Nineteen digits stay below 2^64, so the sum cannot overflow.
    if (text.empty() || text.size() > 19) return false;
    value = 0;
    for (const char digit : text) {
        if (digit < '0' || digit > '9') return false;
        value = value * 10 + static_cast<uint64_t>(digit - '0');
    }
    return true;
}

// Takes exactly eight lower-case digits, as EncodeStore writes them: "0000001f" gives 31.
bool ParseHex32(std::string_view text, uint32_t& value) {
    if (text.size() != 8) return false;
    value = 0;
    for (const char digit : text) {
        uint32_t nibble = 0;
        if (digit >= '0' && digit <= '9')
            nibble = static_cast<uint32_t>(digit - '0');
        else if (digit >= 'a' && digit <= 'f')
            nibble = static_cast<uint32_t>(digit - 'a' + 10);
        else
            return false;
        value = (value << 4) | nibble;
    }
    return true;
}

}  // namespace

std::string EncodeStore(const StoreTree& tree) {
    std::string body;
    PutU32(body, static_cast<uint32_t>(tree.roots.size()));
    for (const auto& [root, key] : tree.roots) {
        PutU32(body, root);
        PutKey(body, key);
    }
    char checksum[9];
    std::snprintf(checksum, sizeof checksum, "%08lx", static_cast<unsigned long>(Crc32(body)));
    std::string file(kMagic);
    file += std::to_string(body.size());
    file += ' ';
    file += checksum;
    file += '\n';
    file += body;
    return file;
}

std::optional<StoreTree> DecodeStore(std::string_view file) {
    if (file.size() > kMaxStoreFileBytes) return std::nullopt;
    if (file.substr(0, kMagic.size()) != kMagic) return std::nullopt;
    // The first newline ends the text line; later ones are bytes of the body.
    const std::size_t lineEnd = file.find('\n');
    if (lineEnd == std::string_view::npos) return std::nullopt;
    const std::string_view fields = file.substr(kMagic.size(), lineEnd - kMagic.size());
    const std::size_t space = fields.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    uint64_t length = 0;
    uint32_t checksum = 0;
    if (!ParseDecimal(fields.substr(0, space), length) ||
        !ParseHex32(fields.substr(space + 1), checksum))
        return std::nullopt;
    const std::string_view body = file.substr(lineEnd + 1);
    // An exact length match refuses a file that was cut short or added to before its counts are
    // read.
    if (body.size() != length || Crc32(body) != checksum) return std::nullopt;

    BodyReader reader(body);
    StoreTree tree;
    uint32_t rootCount = 0;
    if (!reader.U32(rootCount)) return std::nullopt;
    for (uint32_t index = 0; index < rootCount; ++index) {
        uint32_t root = 0;
        StoredKey key;
        if (!reader.U32(root) || !IsPredefinedRoot(root) || !reader.Key(key, 0) ||
            !key.name.empty())
            return std::nullopt;
        if (!tree.roots.emplace(root, std::move(key)).second) return std::nullopt;
    }
    // Bytes left after the last root mean that the counts do not describe the body, even though
    // its checksum matched.
    if (!reader.AtEnd()) return std::nullopt;
    return tree;
}

}  // namespace orvexa
