// Orvexa's calls, bound by name from the library loaded as a host loads it; for the tests that
// link orvexa_headers.
#pragma once

#include <cstdint>
#include <string>

#include "loaded_library.h"
#include "orvexa/orvexa.h"

namespace veneerkit::test {

// The store's answers and arguments that its tests name, as the registry functions have them.
inline constexpr int32_t kFileNotFound = 2;
inline constexpr int32_t kPathNotFound = 3;
inline constexpr int32_t kAccessDenied = 5;
inline constexpr uint32_t kAllAccess = 0xF003F;
inline constexpr uint32_t kBinaryType = 3;

// A predefined root as hosts pass it: the 32-bit value sign-extended to a pointer.
inline orvexa_key Root(uint32_t value) {
    return reinterpret_cast<orvexa_key>(static_cast<intptr_t>(static_cast<int32_t>(value)));
}
inline const orvexa_key kCurrentUser = Root(0x80000001);

struct OrvexaApi {
    explicit OrvexaApi(const std::string& path = ORVEXA_LIBRARY_PATH) : library(path) {}

    LoadedLibrary library;
#define ORVEXA_EXPORT(ordinal, name) \
    decltype(&::name) name = library.function<decltype(::name)>(#name);
#include "orvexa/orvexa_exports.inc"
#undef ORVEXA_EXPORT

    // For the helper processes, which have no test to fail: whether every call was found.
    bool bound() const {
        bool all = library.loaded();
#define ORVEXA_EXPORT(ordinal, name) all = all && name != nullptr;
#include "orvexa/orvexa_exports.inc"
#undef ORVEXA_EXPORT
        return all;
    }
};

}  // namespace veneerkit::test
