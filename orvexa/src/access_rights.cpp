#include "access_rights.h"

namespace orvexa {

namespace {
constexpr uint32_t kGenericRead = 0x80000000u;
constexpr uint32_t kGenericWrite = 0x40000000u;
constexpr uint32_t kGenericExecute = 0x20000000u;
constexpr uint32_t kGenericAll = 0x10000000u;
constexpr uint32_t kMaximumAllowed = 0x02000000u;
constexpr uint32_t kKeyRead = 0x20019u;
constexpr uint32_t kKeyWrite = 0x20006u;
}  // namespace

uint32_t RequestedKeyRights(uint32_t access) {
    // The user owns every key of the store, so whatever is asked for is granted.
    if (access & (kGenericAll | kMaximumAllowed)) return kKeyAllAccess;
    uint32_t rights = access & kKeyAllAccess;
    if (access & (kGenericRead | kGenericExecute)) rights |= kKeyRead;
    if (access & kGenericWrite) rights |= kKeyWrite;
    return rights;
}

}  // namespace orvexa
