#pragma once

#include <cstdint>
#include <string_view>

namespace orvexa {

// CRC-32 with the reflected polynomial 0xEDB88320, as zip and PNG use it.
uint32_t Crc32(std::string_view bytes);

}  // namespace orvexa
