/*
 * Computes the checksum a byte at a time through a 256-entry table, which is built on the first
 * call and reused afterwards.
 */
#include "crc32.h"

#include <array>

namespace orvexa {

namespace {

std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t index = 0; index < 256; ++index) {
        uint32_t remainder = index;
        for (int bit = 0; bit < 8; ++bit)
            remainder = (remainder & 1) ? (remainder >> 1) ^ 0xEDB88320u : remainder >> 1;
        table[index] = remainder;
    }
    return table;
}

}  // namespace

uint32_t Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = MakeTable();
    // Starting from all ones makes leading zero bytes count: from 0 they would leave the remainder
    // at 0.
    uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes)
        crc = table[(crc ^ static_cast<uint8_t>(byte)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

}  // namespace orvexa
