#pragma once

#include <cstdint>
#include <optional>

namespace orvexa {

// The predefined root that a handle value names (HKEY_CLASSES_ROOT 0x80000000, HKEY_CURRENT_USER
// 0x80000001, HKEY_LOCAL_MACHINE 0x80000002, HKEY_USERS 0x80000003, HKEY_CURRENT_CONFIG
// 0x80000005), as its 32-bit value; none for any other handle.
std::optional<uint32_t> PredefinedRoot(uintptr_t handle);

// Whether a 32-bit value is one of the roots above.
bool IsPredefinedRoot(uint32_t root);

}  // namespace orvexa
