#include "predefined_root.h"

namespace orvexa {

bool IsPredefinedRoot(uint32_t root) {
    return (root >= 0x80000000u && root <= 0x80000003u) || root == 0x80000005u;
}

std::optional<uint32_t> PredefinedRoot(uintptr_t handle) {
    // Roots travel sign-extended (0xFFFFFFFF80000001); the zero-extended form is taken as well,
    // since a host that builds the handle from a 32-bit constant passes that.
    const uint64_t value = static_cast<uint64_t>(handle);
    const uint64_t high = value >> 32;
    if (high != 0 && high != 0xFFFFFFFFu) return std::nullopt;
    const auto root = static_cast<uint32_t>(value);
    if (!IsPredefinedRoot(root)) return std::nullopt;
    return root;
}

}  // namespace orvexa
