// A library that is not the settings store but has every call of it, by name and by ordinal, and
// answers as a store holding the theme "Impostor": the library must never bind it.
#include <cstring>

#include "orvexa/orvexa.h"

namespace {
constexpr char16_t kStoredName[] = u"Impostor";
int keyHandle = 0;
}  // namespace

extern "C" {

int32_t OrvexaCloseKey(orvexa_key) {
    return 0;
}

int32_t OrvexaQueryValue(orvexa_key, const orvexa_char*, uint32_t*, uint32_t* type, uint8_t* data,
                         uint32_t* byteCount) {
    if (type != nullptr) *type = 1;
    if (data != nullptr && byteCount != nullptr && *byteCount >= sizeof kStoredName) {
        std::memcpy(data, kStoredName, sizeof kStoredName);
        *byteCount = sizeof kStoredName;
    }
    return 0;
}

int32_t OrvexaSetValue(orvexa_key, const orvexa_char*, uint32_t, uint32_t, const uint8_t*,
                       uint32_t) {
    return 0;
}

int32_t OrvexaOpenKey(orvexa_key, const orvexa_char*, uint32_t, uint32_t, orvexa_key* result) {
    *result = &keyHandle;
    return 0;
}

int32_t OrvexaCreateKey(orvexa_key, const orvexa_char*, uint32_t, orvexa_char*, uint32_t, uint32_t,
                        void*, orvexa_key* result, uint32_t*) {
    *result = &keyHandle;
    return 0;
}

}  // extern "C"
