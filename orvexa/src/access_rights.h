#pragma once

#include <cstdint>

namespace orvexa {

constexpr uint32_t kKeyQueryValue = 0x0001;
constexpr uint32_t kKeySetValue = 0x0002;
constexpr uint32_t kKeyAllAccess = 0xF003F;

// The key rights that an access mask asks for, with the generic rights and MAXIMUM_ALLOWED
// mapped to key rights as the registry maps them.
uint32_t RequestedKeyRights(uint32_t access);

}  // namespace orvexa
