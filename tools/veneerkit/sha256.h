// SHA-256, for the hashes of the page's own style and script in its Content-Security-Policy.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace veneerkit::tool {

std::array<std::uint8_t, 32> Sha256(std::string_view bytes);

}  // namespace veneerkit::tool
